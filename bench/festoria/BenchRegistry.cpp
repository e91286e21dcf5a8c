#include "BenchRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace festoria_bench {

namespace {

// Filled from static initialisers in other files, so it must exist before the first of them runs.
std::map<std::string, BenchFunction>& registry()
{
    static std::map<std::string, BenchFunction> benches;
    return benches;
}

}  // namespace

Registration::Registration(const char* name, void (*run)(Bench&))
{
    if (!registry().emplace(name, run).second) {
        std::fprintf(stderr, "festoria-bench: two benchmarks are named %s\n", name);
        std::abort();
    }
}

const std::map<std::string, BenchFunction>& registeredBenches() { return registry(); }

}  // namespace festoria_bench
