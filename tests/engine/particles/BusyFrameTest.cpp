// A busy frame of particle systems, drawn straight through the renderer as the frame benchmark
// draws them, its pixels pinned by a checksum: however the particle path is drawn, the pixels
// stay these. Turned, tinted, fading particles, premultiplied and additive, bilinear and nearest,
// white ones, large ones, partly off the frame, inside a rectangular and a round clip.

#include "ParticleTestSupport.h"

#include "render/PixelMath.h"
#include "scene/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stage::particletest {
namespace {

// 1.6875 pixels a point, as on the phone-sized frame the game draws.
constexpr int kWidth = 270, kHeight = 480;
constexpr float kDesignWidth = 160, kDesignHeight = 284.444f;

// A soft dot with colour across it, so that tint and sampling both show.
Texture2D* colouredDot(int side)
{
    Image image = testsupport::makeImage(side, side, [side](int x, int y) {
        const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
        const auto a = static_cast<uint8_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255);
        return Color4B(255, static_cast<uint8_t>(128 + x * 127 / side), static_cast<uint8_t>(255 - y * 200 / side), a);
    });
    return Texture2D::createWithImage(image);
}

struct SystemLooks {
    BlendFunc blend;
    Vec2 position;
    Color4F startColor, endColor;
    bool nearest = false;
    int textureSide = 32;
    float size = 16;  // points, give or take half of it
};

RefPtr<ParticleSystem> busySystem(int index, const SystemLooks& looks)
{
    RefPtr<ParticleSystem> s = ParticleSystem::createWithTotalParticles(120);
    s->setRandomSeed(40 + index);
    RefPtr<Texture2D> texture = colouredDot(looks.textureSide);
    if (looks.nearest)
        texture->setAliasTexParameters();
    s->setTexture(texture);
    s->setEmissionRate(100);
    s->setLife(1.5f);
    s->setLifeVar(0.5f);
    s->setStartSize(looks.size);
    s->setStartSizeVar(looks.size / 2);
    s->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    s->setStartSpinVar(180);
    s->setEndSpin(360);
    s->setAngle(90);
    s->setAngleVar(180);
    s->setSpeed(40);
    s->setSpeedVar(20);
    s->setGravity({0, -20});
    s->setPosVar({20, 20});
    s->setStartColor(looks.startColor);
    s->setStartColorVar({0.0f, 0.2f, 0.3f, 0.0f});
    s->setEndColor(looks.endColor);
    s->setBlendFunc(looks.blend);
    s->setPosition(looks.position);
    return s;
}

uint64_t checksum(const Surface& s)
{
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            hash ^= s.row(y)[x];
            hash *= 1099511628211ull;
        }
    return hash;
}

TEST(BusyParticleFrame, KeepsItsPixels)
{
    AutoreleasePool pool;
    const BlendFunc alpha = BlendFunc::ALPHA_PREMULTIPLIED, add = BlendFunc::ADDITIVE;
    const Color4F warm{1.0f, 0.8f, 0.3f, 1.0f}, pink{1.0f, 0.4f, 0.6f, 0.0f}, white{1, 1, 1, 1}, fadedWhite{1, 1, 1, 0};
    const SystemLooks looks[] = {
        {alpha, {40, 60}, warm, pink},
        {add, {120, 60}, warm, pink},
        {alpha, {40, 150}, warm, pink, true},
        {add, {120, 150}, warm, pink, false, 12},
        {alpha, {80, 110}, white, fadedWhite},  // untinted: only the opacity changes
        {add, {150, 260}, warm, pink},          // half off the frame
        {alpha, {50, 240}, warm, pink, false, 64, 40},  // wide enough to leave transparent corners out
    };
    std::vector<RefPtr<ParticleSystem>> systems;
    for (const SystemLooks& l : looks)
        systems.push_back(busySystem(static_cast<int>(systems.size()), l));
    for (int frame = 0; frame < 90; ++frame)
        for (auto& system : systems)
            system->update(testkit::HeadlessStage::kFrameTime);

    Renderer renderer;
    RefPtr<RenderTarget> screen = RenderTarget::createScreen(kWidth, kHeight, {kDesignWidth, kDesignHeight});
    renderer.pushTarget(screen);
    renderer.clear({30, 40, 60, 255});
    const size_t clipped = systems.size();
    for (size_t i = 0; i < clipped - 2; ++i)
        systems[i]->visit(renderer, AffineTransform::identity());
    // The last two inside clips: a rectangle (one box) and a disc (a box a row).
    renderer.beginClipStencil();
    renderer.drawSolid({60, 60}, AffineTransform::translation(120, 220), {255, 255, 255, 255});
    renderer.beginClipContent(0.05f, false);
    systems[clipped - 2]->visit(renderer, AffineTransform::identity());
    renderer.endClip();
    renderer.beginClipStencil();
    QuadCommand disc;
    RefPtr<Texture2D> discTexture = colouredDot(32);
    disc.texture = discTexture->getSurface();
    disc.sourceRect = {0, 0, 32, 32};
    disc.size = {70, 70};
    disc.transform = AffineTransform::translation(15, 205);
    renderer.drawQuad(disc);
    renderer.beginClipContent(0.05f, false);
    systems[clipped - 1]->visit(renderer, AffineTransform::identity());
    renderer.endClip();
    renderer.popTarget();

    const Surface& frame = *screen->surface();
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            changed += frame.row(y)[x] != pixel::premultiply(Color4B{30, 40, 60, 255});
    EXPECT_GT(changed, kWidth * kHeight / 4) << "the systems should cover much of the frame";
    char pinned[32];
    std::snprintf(pinned, sizeof pinned, "%016llx", static_cast<unsigned long long>(checksum(frame)));
    EXPECT_STREQ(pinned, "82c50670f98c5d6e");
}

}  // namespace
}  // namespace stage::particletest
