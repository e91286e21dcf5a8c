// Ten busy particle systems, as a celebration overlay shows them: every frame each system
// updates (ages, moves, emits) and draws its particles as turned, tinted, fading quads.

#include "ParticleBench.h"

#include "BenchScene.h"

#include "core/Random.h"
#include "core/RefPtr.h"
#include "io/Image.h"
#include "particles/ParticleSystem.h"
#include "render/Renderer.h"
#include "scene/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

constexpr int kSystems = 10, kParticles = 300, kFrames = 120;
constexpr float kFrameTime = 1.0f / 60;
using Clock = std::chrono::steady_clock;

// Takes a copy, so sorting leaves the caller's list in frame order. For 120 frames it returns
// index 60, the upper of the two middle times; the list must not be empty.
double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double percentile99(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    // For 120 frames, 118.8 truncates to index 118, the second slowest.
    return ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
}

// A soft white dot, 32 texels wide, fading to transparent at its rim.
stage::Texture2D* softDot()
{
    constexpr int side = 32;
    stage::Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the centre in radii. It reaches about 1.37 in the corners, hence the
            // clamp on alpha below.
            const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
            uint8_t* p = image.pixels().data() + (static_cast<size_t>(y) * side + x) * 4;
            // The colour is white even where the dot is transparent; alpha alone carries the
            // shape.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
        }
    return stage::Texture2D::createWithImage(image);
}

stage::RefPtr<stage::ParticleSystem> makeSystem(int index, stage::Texture2D* texture)
{
    stage::RefPtr<stage::ParticleSystem> s = stage::ParticleSystem::createWithTotalParticles(kParticles);
    // The seed depends only on the index, so each call of measure sets up its systems alike.
    s->setRandomSeed(100 + index);
    s->setTexture(texture);
    // Emits faster than particles die, so the system stays full.
    s->setEmissionRate(200);
    // At 200 particles a second and a mean life of 2 seconds, about 400 would be alive, above the
    // limit of 300. Lowering the rate or the life can leave the system partly empty.
    s->setLife(2.0f);
    s->setLifeVar(0.5f);
    s->setStartSize(16);
    s->setStartSizeVar(8);
    // Particles keep their starting size, so only spin and colour change how a quad looks as it
    // ages.
    s->setEndSize(stage::ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    s->setStartSpin(0);
    s->setStartSpinVar(180);
    s->setEndSpin(360);
    s->setAngle(90);
    s->setAngleVar(180);
    s->setSpeed(60);
    s->setSpeedVar(30);
    s->setGravity({0, -20});
    s->setPosVar({40, 40});
    s->setStartColor({1.0f, 0.8f, 0.3f, 1.0f});
    s->setStartColorVar({0.0f, 0.2f, 0.3f, 0.0f});
    s->setEndColor({1.0f, 0.4f, 0.6f, 0.0f});
    // Odd systems blend additively and even ones with premultiplied alpha, so neighbouring indices
    // use different blend functions.
    s->setBlendFunc(index % 2 ? stage::BlendFunc::ADDITIVE : stage::BlendFunc::ALPHA_PREMULTIPLIED);
    // Two rows of five. The integer division picks the row: index 7 goes to x = 80 + 2 * 120 = 320
    // and y = 250 + 600 = 850.
    s->setPosition(80 + (index % 5) * 120.0f, 250 + (index / 5) * 600.0f);
    return s;
}

// Times are in milliseconds per frame. The quads are those of the last frame, and the pixels come
// from the particles left after it.
struct ParticleTiming {
    double median = 0, p99 = 0, update = 0;
    int quads = 0;
    double pixels = 0;
};

// Ten full systems, updated and drawn for kFrames frames by a renderer of `threads` threads.
ParticleTiming measure(int threads)
{
    stage::AutoreleasePool pool;  // the systems are freed before the caller's pool drains
    stage::Renderer renderer;
    renderer.setThreads(threads);
    stage::RefPtr<stage::RenderTarget> screen =
        stage::RenderTarget::createScreen(kFrameWidth, kFrameHeight, stage::Size(kDesignWidth, kDesignHeight));
    stage::RefPtr<stage::Texture2D> dot = softDot();
    std::vector<stage::RefPtr<stage::ParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i)
        systems.push_back(makeSystem(i, dot));
    // 150 steps are 2.5 seconds, while 300 particles take 1.5 seconds to emit at 200 a second.
    for (int frame = 0; frame < 150; ++frame)  // until every system is full
        for (auto& system : systems)
            system->update(kFrameTime);

    std::vector<double> frameMs, updateMs;
    ParticleTiming timing;
    for (int frame = 0; frame < kFrames; ++frame) {
        renderer.pushTarget(screen);
        renderer.resetStats();
        renderer.clear({0, 0, 0, 255});
        // The clock starts after the clear, so the timing holds only the updates and the visits.
        const auto start = Clock::now();
        for (auto& system : systems)
            system->update(kFrameTime);
        // Splits the frame: start to here is the update time, and the frame time runs on through
        // drawing.
        const auto updated = Clock::now();
        for (auto& system : systems)
            system->visit(renderer, stage::AffineTransform::identity());
        const auto drawn = Clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
        updateMs.push_back(std::chrono::duration<double, std::milli>(updated - start).count());
        // The statistics are reset each frame, so this is one frame's count, and the last frame's
        // value remains.
        timing.quads = renderer.stats().quads;
        renderer.popTarget();
    }
    const float pixelsPerPoint = kFrameWidth / kDesignWidth;
    for (auto& system : systems)
        for (const stage::Particle& p : system->getParticles())
            timing.pixels += (p.size * pixelsPerPoint) * (p.size * pixelsPerPoint);
    timing.median = median(frameMs);
    timing.p99 = percentile99(frameMs);
    timing.update = median(updateMs);
    return timing;
}

}  // namespace

void printParticleBench()
{
    const ParticleTiming one = measure(1);
    std::printf("particles median_ms=%.2f p99_ms=%.2f update_ms=%.2f quads=%d pixels=%.0f\n", one.median, one.p99, one.update,
                one.quads, one.pixels);
    // A temporary renderer reports its default thread count, which the second measurement then
    // sets explicitly and prints.
    const int threads = stage::Renderer().threads();
    const ParticleTiming banded = measure(threads);
    std::printf("particles_mt median_ms=%.2f p99_ms=%.2f threads=%d\n", banded.median, banded.p99, threads);
}

}  // namespace bench
