// The step chooser of a first visit once every button has spun in: the pending step pulses.

#include "SceneBench.h"

#include "ChooseLayer.h"

namespace {
// Six buttons 0.6 s apart, then the pending step is presented with its sparkle.
constexpr double kEntranceSeconds = 5;
}  // namespace

FESTORIA_BENCH(chooser)
{
    festoria_bench::showLayer(bench, ChooseLayer::create(), kEntranceSeconds);
    festoria_bench::measureFrames(bench, "chooser");
}
