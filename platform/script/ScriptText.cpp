/*
 * Turns numbers, points and names into the text the runner writes, with formatPoint using
 * formatNumber for both coordinates.
 */
#include "script/ScriptText.h"

#include <cmath>
#include <cstdio>

namespace festoria::script {

std::string formatNumber(double value)
{
    if (std::fabs(value) < 0.0005)
        value = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string result(text);
    // 12 starts as 12.000 and loses three zeros, then its point. The point stops the loop, so 100
    // keeps its own zeros.
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    return result;
}

std::string formatPoint(stage::Vec2 point) { return formatNumber(point.x) + "," + formatNumber(point.y); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace festoria::script
