#pragma once
// Parsing *.fest scripts. Every line is parsed before anything runs, but a malformed line only
// fails the run when the runner reaches it, so the lines before it still run as written.

#include "script/ScriptSyntax.h"

#include <optional>
#include <string_view>
#include <vector>

namespace festoria::script {

// The lines that say something, in order; malformed ones carry their error instead of a command.
std::vector<ScriptLine> parseScript(std::string_view text);
// One line; nothing for a blank or comment-only line.
std::optional<ScriptLine> parseLine(int number, std::string_view line);

}  // namespace festoria::script
