#pragma once
// Splitting a script line into words: blanks separate words, `#` outside quotes starts a comment,
// and a double-quoted word may hold blanks, `\"` and `\\`.

#include <string>
#include <string_view>
#include <vector>

namespace festoria::script {

struct Word {
    std::string text;
    bool quoted = false;  // written in double quotes: always a text, never a keyword or a number
    bool operator==(const Word&) const = default;
};

struct SplitLine {
    std::vector<Word> words;
    std::string source;  // the line without its comment and surrounding blanks
    std::string error;   // an unterminated quote
};

SplitLine splitLine(std::string_view line);

}  // namespace festoria::script
