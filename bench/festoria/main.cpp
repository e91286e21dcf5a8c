// festoria-bench [--whole-frames] [NAME...]: runs the named benchmarks of the game, or all of
// them, each printing "NAME median_ms=M p99_ms=P" lines on stdout. With --whole-frames every
// frame is drawn whole rather than only where it changed. An unknown name runs nothing and exits
// 2; a benchmark that throws stops the run with exit status 1.

#include "BenchRegistry.h"
#include "FestoriaBench.h"

#include "core/Log.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

void printKnown(std::FILE* out)
{
    std::fprintf(out, "benchmarks:");
    for (const auto& [name, run] : festoria_bench::registeredBenches())
        std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const auto& benches = festoria_bench::registeredBenches();
    std::vector<std::string> chosen(argv + 1, argv + argc);
    if (chosen.size() == 1 && (chosen[0] == "--help" || chosen[0] == "-h")) {
        std::printf("usage: festoria-bench [--whole-frames] [NAME...]\n");
        printKnown(stdout);
        return 0;
    }
    const auto whole = std::find(chosen.begin(), chosen.end(), "--whole-frames");
    const bool wholeFrames = whole != chosen.end();
    if (wholeFrames)
        chosen.erase(whole);
    for (const std::string& name : chosen) {
        if (!benches.count(name)) {
            std::fprintf(stderr, "festoria-bench: no benchmark named %s\n", name.c_str());
            printKnown(stderr);
            return 2;
        }
    }
    if (chosen.empty())
        for (const auto& [name, run] : benches)
            chosen.push_back(name);

    // The scenes' own notes would drown the figures.
    stage::setLogLevel(stage::LogLevel::Warning);
    for (const std::string& name : chosen) {
        try {
            festoria_bench::Bench bench(wholeFrames);  // a fresh stage for each
            benches.at(name)(bench);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "festoria-bench: %s failed: %s\n", name.c_str(), error.what());
            return 1;
        }
    }
    return 0;
}
