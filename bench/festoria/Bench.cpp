#include "FestoriaBench.h"

#include "ScratchFolder.h"
#include "Statistics.h"

#include "AssetContract.h"
#include "CMVisibleRect.h"

#include "io/FileUtils.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "io/UserDefault.h"

#include <chrono>
#include <cstdio>

namespace festoria_bench {

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for caches and lazily built copies to settle, and for a median and a p99 that
// hold from one run to the next; bounded so that a slow body still finishes.
constexpr int kWarmUpRuns = 5;
constexpr Clock::duration kWarmUpTime = std::chrono::milliseconds(300);
constexpr int kMinRuns = 30;
constexpr Clock::duration kMinTime = std::chrono::seconds(2);
constexpr int kMaxRuns = 5000;
constexpr Clock::duration kMaxTime = std::chrono::seconds(10);

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

// The stage comes first, so that nodes a benchmark makes before asking for it are not torn down
// with the previous director.
Bench::Bench(bool wholeFrames) : _writable(std::make_unique<ScratchFolder>()), _wholeFrames(wholeFrames)
{
    stage::testkit::StageOptions options;
    options.frame = {1080, 1920};
    options.widenToFrame = true;
    _stage = std::make_unique<stage::testkit::HeadlessStage>(options);
    // Every figure is for one core, whatever the renderer would share out by default.
    _stage->director().getRenderer()->setThreads(1);
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.setWritablePath(_writable->path());
    stage::UserDefault::getInstance().setStorePath(_writable->path() + "UserDefault.json");
    files.setAssetRoot(FESTORIA_RESOURCES);
    files.setSearchPaths(kGameSearchPaths);
    // As the game's launch does once the view exists.
    CMVisibleRect::setupVisibleRect(640, 960);
}

Bench::~Bench()
{
    _stage.reset();
    // Into the scratch folder while it is there, so no change is left for the next store file.
    stage::UserDefault::getInstance().flush();
}

void Bench::measure(const std::string& name, const std::function<void()>& body)
{
    const Clock::time_point warmUpStart = Clock::now();
    for (int run = 0; run < kWarmUpRuns || Clock::now() - warmUpStart < kWarmUpTime; ++run)
        body();

    std::vector<double> times;
    const Clock::time_point start = Clock::now();
    while (true) {
        const Clock::duration spent = Clock::now() - start;
        const int runs = static_cast<int>(times.size());
        if ((runs >= kMinRuns && spent >= kMinTime) || runs >= kMaxRuns || spent >= kMaxTime)
            break;
        times.push_back(time(body));
    }
    report(name, std::move(times));
}

double Bench::time(const std::function<void()>& body)
{
    const Clock::time_point start = Clock::now();
    body();
    return millisecondsSince(start);
}

void Bench::report(const std::string& name, std::vector<double> milliseconds)
{
    const Summary summary = summarize(std::move(milliseconds));
    std::printf("%s median_ms=%.3f p99_ms=%.3f\n", name.c_str(), summary.median, summary.p99);
    std::fflush(stdout);
}

stage::testkit::HeadlessStage& Bench::stage() { return *_stage; }

void Bench::frame()
{
    if (_wholeFrames)
        _stage->director().getRenderer()->redrawWholeScreen();
    _stage->step();
}

}  // namespace festoria_bench
