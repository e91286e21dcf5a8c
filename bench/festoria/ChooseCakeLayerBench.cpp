// The cake chooser once both cakes have landed: the title in, the light turning behind the cakes.

#include "SceneBench.h"

#include "ChooseCakeLayer.h"

namespace {
// Cake "0" starts at 1.2 s and lands by about 2 s; the title takes 0.9 s more.
constexpr double kEntranceSeconds = 3.5;
}  // namespace

FESTORIA_BENCH(ChooseCakeLayer)
{
    festoria_bench::showLayer(bench, ChooseCakeLayer::create(), kEntranceSeconds);
    festoria_bench::measureFrames(bench, "ChooseCakeLayer");
}
