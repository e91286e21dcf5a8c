/*
 * Walks a script line once from left to right and cuts it into plain words, quoted words and a
 * comment, all branches moving the same index. Words found before an unclosed quote stay in the
 * result next to the error.
 */
#include "script/ScriptWords.h"

namespace festoria::script {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

SplitLine splitLine(std::string_view line)
{
    SplitLine split;
    size_t end = line.size();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == '#') {
            end = i;
            break;
        } else if (c == '"') {
            // The word is added even when nothing stands between the quotes, so "" gives one empty
            // quoted word.
            Word word{{}, true};
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // The backslash is dropped only before a quote or another backslash; \n stays two
                // characters.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word.text += line[i];
            }
            if (!closed) {
                split.error = "a quoted word is not closed";
                break;
            }
            split.words.push_back(std::move(word));
        } else {
            Word word;
            // A quote also ends a plain word: ab"cd" gives ab and cd.
            while (i < line.size() && !isBlank(line[i]) && line[i] != '#' && line[i] != '"')
                word.text += line[i++];
            split.words.push_back(std::move(word));
        }
    }
    split.source = std::string(trimmed(line.substr(0, end)));
    return split;
}

}  // namespace festoria::script
