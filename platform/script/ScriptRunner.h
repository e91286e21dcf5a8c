#pragma once
// Runs a *.fest script against an application, headless on the exact frame clock: the entry point
// of `festoria --headless --script FILE`. Output goes to `out`: one line for each command that
// fails (file:line: the command: what was found instead), what the print commands show, and at
// the end "N passed, N failed".

#include "core/Math.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace festoria::script {

class ScriptHost;

struct ScriptOptions {
    stage::Size frame{1080, 1920};  // pixels
    uint64_t seed = 1;              // the engine's random source
    std::string dataDir;            // the writable folder; empty: a fresh temporary folder
    std::string shotsDir;           // where `shot` writes; empty: the working folder
};

// Every check passed and no command failed / something failed / the script cannot be read.
constexpr int kScriptPassed = 0;
constexpr int kScriptFailed = 1;
constexpr int kScriptUnreadable = 2;

int runScriptFile(const std::string& path, const ScriptOptions& options, ScriptHost& host, std::ostream& out);
// `name` stands for the script in the output.
int runScriptText(std::string_view text, const std::string& name, const ScriptOptions& options, ScriptHost& host,
                  std::ostream& out);

}  // namespace festoria::script
