#pragma once
// Script times are seconds of game time, which passes in whole frames of exactly 1/60 s.

#include <cmath>

namespace festoria::script {

constexpr int kFramesPerSecond = 60;

// round(seconds × 60)
inline int framesIn(double seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

}  // namespace festoria::script
