// The frame benchmark: a busy 1080 × 1920 frame drawn through the Renderer API as the scene graph
// draws it, the same frame drawn with cairo's image backend, plain memory copies of as many
// pixels as the frame covers, and the read-back of an offscreen target. One line each.

#include "ArmatureBench.h"
#include "BenchScene.h"
#include "LayoutBench.h"
#include "ParticleBench.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    double median = 0, p99 = 0;
};

Timing measure(int runs, const std::function<void(int)>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    size_t p99 = std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99));
    return {ms[ms.size() / 2], ms[p99]};
}

// Copies `pixels` 32-bit pixels between two frame-sized buffers, frame by frame.
double bandwidthMs(double pixels)
{
    const size_t frame = static_cast<size_t>(bench::kFrameWidth) * bench::kFrameHeight;
    std::vector<uint32_t> from(frame, 0x80402010u), to(frame);
    Timing t = measure(21, [&](int) {
        for (double left = pixels; left > 0; left -= frame)
            std::memcpy(to.data(), from.data(), static_cast<size_t>(std::min<double>(left, frame)) * 4);
    });
    std::printf("%s", to[frame / 2] == 0x80402010u ? "" : "?");  // keeps the copies
    return t.median;
}

// The frame, frame_moving and readback lines.
void printFrameBench()
{
    stage::AutoreleasePool pool;
    bench::Scene scene = bench::Scene::build();
    stage::Renderer renderer;
    stage::RefPtr<stage::RenderTarget> screen = stage::RenderTarget::createScreen(
        bench::kFrameWidth, bench::kFrameHeight, stage::Size(bench::kDesignWidth, bench::kDesignHeight));

    for (int i = 0; i < 3; ++i)  // first sight of each resting quad, then its cached copy
        scene.draw(renderer, *screen, 0);
    Timing frame = measure(120, [&](int) { scene.draw(renderer, *screen, 0); });
    // Everything but the background and overlay moves and turns a little every frame.
    Timing moving = measure(60, [&](int i) { scene.draw(renderer, *screen, i + 1); });

    cairo_surface_t* cairoFrame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bench::kFrameWidth, bench::kFrameHeight);
    scene.drawWithCairo(cairoFrame);
    Timing cairo = measure(15, [&](int) { scene.drawWithCairo(cairoFrame); });
    cairo_surface_destroy(cairoFrame);

    double bandwidth = bandwidthMs(scene.coveredPixels(*screen));

    stage::RefPtr<stage::RenderTarget> offscreen = stage::RenderTarget::createOffscreen(640, 1138);
    scene.draw(renderer, *offscreen, 0);
    size_t visible = 0;
    Timing readback = measure(31, [&](int) {
        std::vector<uint8_t> rgba = offscreen->readPixelsUpright();
        visible = 0;
        for (size_t i = 3; i < rgba.size(); i += 4)
            visible += rgba[i] != 0;
    });

    std::printf("frame median_ms=%.2f p99_ms=%.2f cairo_ms=%.2f bandwidth_ms=%.2f\n", frame.median, frame.p99,
                cairo.median, bandwidth);
    std::printf("frame_moving median_ms=%.2f p99_ms=%.2f\n", moving.median, moving.p99);
    std::printf("readback median_ms=%.2f visible_pixels=%zu\n", readback.median, visible);
}

}  // namespace

// `stage-bench [frame|particles|armature|layout ...]`: the named groups of lines, or all of them.
int main(int argc, char** argv)
{
    const auto wanted = [&](const char* group) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], group) == 0)
                return true;
        return false;
    };
    if (wanted("frame"))
        printFrameBench();
    if (wanted("particles"))
        bench::printParticleBench();
    if (wanted("armature"))
        bench::printArmatureBench();
    if (wanted("layout"))
        bench::printLayoutBench();
    return 0;
}
