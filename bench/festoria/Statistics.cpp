/*
 * Sorts its own copy of the times and reads the median and 99th percentile by position.
 */
#include "Statistics.h"

#include <algorithm>
#include <cmath>

namespace festoria_bench {

Summary summarize(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    // With 21 samples the rank is ceil(20.79) = 21, the largest time.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n)));
    return {median, samples[std::max<size_t>(rank, 1) - 1]};
}

}  // namespace festoria_bench
