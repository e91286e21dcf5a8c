#pragma once
// The benchmarks FESTORIA_BENCH registered, by name.

#include "FestoriaBench.h"

#include <map>
#include <string>

namespace festoria_bench {

using BenchFunction = void (*)(Bench&);

// Sorted by name, so a run without names goes in a fixed order.
const std::map<std::string, BenchFunction>& registeredBenches();

}  // namespace festoria_bench
