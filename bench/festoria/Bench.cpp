#include "FestoriaBench.h"

#include "Statistics.h"

#include "AssetContract.h"
#include "CMVisibleRect.h"

#include "io/FileUtils.h"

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

Bench::Bench() = default;
Bench::~Bench() = default;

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
        const Clock::time_point runStart = Clock::now();
        body();
        times.push_back(millisecondsSince(runStart));
    }
    report(name, std::move(times));
}

void Bench::report(const std::string& name, std::vector<double> milliseconds)
{
    const Summary summary = summarize(std::move(milliseconds));
    std::printf("%s median_ms=%.3f p99_ms=%.3f\n", name.c_str(), summary.median, summary.p99);
    std::fflush(stdout);
}

stage::testkit::HeadlessStage& Bench::stage()
{
    if (!_stage) {
        stage::testkit::StageOptions options;
        options.frame = {1080, 1920};
        options.widenToFrame = true;
        _stage = std::make_unique<stage::testkit::HeadlessStage>(options);
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths(kGameSearchPaths);
        // As the game's launch does once the view exists.
        CMVisibleRect::setupVisibleRect(640, 960);
    }
    return *_stage;
}

}  // namespace festoria_bench
