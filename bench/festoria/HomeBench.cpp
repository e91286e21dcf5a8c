// The home screen once its entrance is over: the logo bobs and the play button pulses.

#include "SceneBench.h"

#include "HomeLayer.h"

namespace {
// The play button has popped up 4.2 s after the entrance starts; the food's burst is over.
constexpr double kEntranceSeconds = 5;
}  // namespace

FESTORIA_BENCH(home)
{
    festoria_bench::showLayer(bench, HomeLayer::create(), kEntranceSeconds);
    festoria_bench::measureFrames(bench, "home");
}
