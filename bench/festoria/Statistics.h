#pragma once
// Order statistics of a run's times.

#include <vector>

namespace festoria_bench {

struct Summary {
    double median = 0;
    double p99 = 0;  // nearest rank
};

// Empty samples give zeros.
Summary summarize(std::vector<double> samples);

}  // namespace festoria_bench
