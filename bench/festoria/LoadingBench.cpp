// The loading screen between the end of its opening show and its hand-over to the home screen:
// the top food pieces bob. That window is short, so the screen is shown afresh (as the launch
// shows it) until enough of its frames have been timed; the first showing warms the caches.

#include "SceneBench.h"

#include "LoadingLayer.h"

#include <vector>

namespace {

// The last food piece has landed and bounced 4.8 s after the screen is built.
constexpr double kShowSeconds = 5;
constexpr int kWindowFrames = static_cast<int>((LoadingLayer::kHandOverAt - kShowSeconds) * 60) - 1;
constexpr int kShowings = 4;

}  // namespace

FESTORIA_BENCH(loading)
{
    std::vector<double> frames;
    for (int showing = 0; showing <= kShowings; ++showing) {
        festoria_bench::showLayer(bench, LoadingLayer::create(), kShowSeconds);
        for (int frame = 0; frame < kWindowFrames; ++frame) {
            const double milliseconds = festoria_bench::Bench::time([&bench] { bench.frame(); });
            if (showing > 0)
                frames.push_back(milliseconds);
        }
    }
    bench.report("loading", std::move(frames));
}
