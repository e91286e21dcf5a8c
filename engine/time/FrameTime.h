#pragma once
// Time on the frame clock. Elapsed times are sums of frame times (1/60 s in the headless build),
// which never add up to a round duration exactly; comparing with a tolerance far below a frame
// makes an n-frame duration end in frame n, never one later.

#include <cmath>

namespace stage {

inline constexpr double kTimeTolerance = 1e-4;

inline bool hasReached(double elapsed, double duration) { return elapsed >= duration - kTimeTolerance; }

// The share of `duration` that `time` covers, exactly 1 at its end; 1 for zero durations.
inline float progressAt(double time, double duration)
{
    if (duration <= 0 || std::fabs(time - duration) <= kTimeTolerance)
        return 1.0f;
    return static_cast<float>(time / duration);
}

}  // namespace stage
