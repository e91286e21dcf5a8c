#pragma once
// How the runner writes numbers, points and names in its output: short and exact enough to
// compare with what the script says.

#include "core/Math.h"

#include <string>

namespace festoria::script {

// Up to three decimals, trailing zeros dropped: 0.5, 12, -3.125.
std::string formatNumber(double value);
std::string formatPoint(stage::Vec2 point);  // "X,Y", as scripts write points
std::string quoted(const std::string& text);

}  // namespace festoria::script
