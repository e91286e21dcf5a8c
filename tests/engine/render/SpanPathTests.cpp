// Turned and scaled quads drawn span by span (tint, opacity, OVER and ADD fused, transparent
// texels left out) give the general path's pixels within one step per channel, wherever they land.

#include "RenderTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace stage::testing {
namespace {

// Translucent premultiplied texels that differ from one another.
uint32_t translucentTexel(int x, int y)
{
    // Alpha runs from 60 to 255, so no texel is fully transparent; texel (1, 1) gets 60 + 60 =
    // 120.
    uint32_t a = 60 + (x * 37 + y * 23) % 196;
    // Each fraction is at most 1, which keeps every colour at or below alpha, as premultiplied
    // texels need: with alpha 120, texel (1, 1) has red 120 * 8 / 10 = 96, green 80 and blue 60.
    return argb(a, a * ((x * 5 + 3) % 11) / 10, a * ((y * 7 + 1) % 13) / 12, a * ((x + y) % 5) / 4);
}

// Transparent but for one opaque texel in a corner: sampling must clamp at the edge it touches.
uint32_t cornerTexel(int x, int y) { return x == 0 && y == 0 ? argb(255, 250, 20, 90) : 0; }

// A soft round dot fading to nothing at its rim, as particles use.
uint32_t dotTexel(int x, int y)
{
    const double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8) / 8;
    // Corner texels lie farther out than the radius of 8, where 1 - d is negative; the clamp makes
    // them 0, as converting a negative value like -84 to unsigned is undefined. Texel (7, 7) gets
    // alpha 232.
    uint32_t a = static_cast<uint32_t>(std::clamp(1 - d, 0.0, 1.0) * 255);
    return argb(a, a, a * 3 / 4, a / 3);
}

// The background every case is drawn on: translucent and varied, so every blend shows.
uint32_t backgroundPixel(int x, int y) { return argb(200, (x * 3) % 200, (y * 5) % 200, ((x + y) * 7) % 200); }

// Compares two renderers: the inherited one keeps its default settings, while generalRenderer has
// the fast paths off and serves as the reference. Each draws on its own target, so the same
// drawing can be made twice on equal backgrounds and read back pixel by pixel.
class SpanPathTest : public RenderTest {
protected:
    static constexpr int kSide = 128;
    RefPtr<RenderTarget> fast = screen(kSide, kSide), general = screen(kSide, kSide);
    Renderer generalRenderer;

    SpanPathTest() { generalRenderer.setFastPathsEnabled(false); }

    static void paintBackground(RenderTarget& target)
    {
        Surface& s = *target.surface();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.row(y)[x] = backgroundPixel(x, y);
        s.touch();
    }

    // Draws `draw` through both renderers on fresh backgrounds. The worst channel difference
    // between them, and how many pixels the fast one changed.
    template <typename Draw>
    std::pair<int, int> compare(Draw&& draw)
    {
        // Both are repainted on every call, so nothing from an earlier drawing is blended in and
        // `changed` counts this drawing alone.
        paintBackground(*fast);
        paintBackground(*general);
        renderer.pushTarget(fast);
        draw(renderer);
        renderer.popTarget();
        generalRenderer.pushTarget(general);
        draw(generalRenderer);
        generalRenderer.popTarget();
        int worst = 0, changed = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                uint32_t f = at(*fast->surface(), x, y);
                // The loop takes in the whole target, so a pixel that only one path touched counts
                // as a difference as well.
                worst = std::max(worst, channelDistance(f, at(*general->surface(), x, y)));
                // A drawn pixel that happens to keep its background value is not counted, so this
                // can be less than the number of pixels covered.
                changed += f != backgroundPixel(x, y);
            }
        return {worst, changed};
    }

    std::pair<int, int> compareQuad(const QuadCommand& quad)
    {
        return compare([&](Renderer& r) { r.drawQuad(quad); });
    }
};

// A named change to the quad that SpanCaseTest prepares. The tweak runs after the base transform
// is set, so it may replace the transform or alter a single field; an empty one leaves the base
// quad as the case.
struct SpanCase {
    const char* name;
    void (*tweak)(QuadCommand&);
};

const SpanCase kSpanCases[] = {
    {"turned", [](QuadCommand&) {}},
    {"tinted", [](QuadCommand& q) { q.color = {255, 140, 30}; }},
    {"tinted and faded", [](QuadCommand& q) { q.color = {90, 200, 255}; q.opacity = 140; }},
    {"additive", [](QuadCommand& q) { q.blend = BlendFunc::ADDITIVE; }},
    {"additive, tinted and faded", [](QuadCommand& q) { q.blend = BlendFunc::ADDITIVE; q.color = {255, 60, 200}; q.opacity = 77; }},
    {"nearest", [](QuadCommand& q) { q.sampling = Sampling::Nearest; }},
    {"scaled upright, flipped", [](QuadCommand& q) {
         q.transform = AffineTransform::translation(20.3f, 30.6f) * AffineTransform::scaling(6.7f, 4.9f);
         q.flipX = true;
     }},
    {"magnified, edges clamped", [](QuadCommand& q) {
         q.transform = AffineTransform::translation(68, 10) * AffineTransform::rotation(0.7f) * AffineTransform::scaling(8.5f, 9.1f);
     }},
    {"shrunk", [](QuadCommand& q) { q.transform = AffineTransform::translation(40, 40) * AffineTransform::rotation(-0.4f) * AffineTransform::scaling(0.45f, 0.6f); }},
    {"partly off the left and bottom", [](QuadCommand& q) {
         q.transform = AffineTransform::translation(-29.2f, -27.5f) * AffineTransform::rotation(0.3f) * AffineTransform::scaling(6.2f, 6.2f);
     }},
    {"partly off the right and top", [](QuadCommand& q) {
         q.transform = AffineTransform::translation(108.7f, 120.1f) * AffineTransform::rotation(-1.1f) * AffineTransform::scaling(6.5f, 6.5f);
     }},
    {"frame turned in a sheet", [](QuadCommand& q) {
         q.sourceRect = {3, 2, 6, 8};  // the frame is 8 wide and 6 high, stored turned
         q.sourceRotated = true;
         // Twice the upright frame's 8 by 6, not the stored rectangle's 6 by 8: the size describes
         // the quad as shown.
         q.size = {16, 12};
         q.color = {200, 255, 120};
     }},
    {"fractional source rectangle", [](QuadCommand& q) { q.sourceRect = {1.5f, 0.5f, 9.25f, 7.5f}; q.flipY = true; }},
};

class SpanCaseTest : public SpanPathTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(SpanCaseTest, MatchesTheGeneralPathForEveryTexture)
{
    struct Texture {
        const char* name;
        RefPtr<Surface> surface;
    };
    const Texture textures[] = {{"translucent", makeTexture(12, 10, translucentTexel)},
                                {"corner texel", makeTexture(12, 10, cornerTexel)},
                                {"soft dot", makeTexture(16, 16, dotTexel)},
                                {"two texels wide", makeTexture(2, 10, translucentTexel)}};
    // Summed over all textures, because one of them may rightly draw nothing: a source rectangle
    // starting at column 3 leaves out the single opaque corner texel.
    int drawn = 0;
    for (const Texture& t : textures) {
        QuadCommand quad = plainQuad(t.surface, 0, 0);
        // Large enough that the parts where texels are transparent are left out.
        quad.transform = AffineTransform::translation(50.5f, 25.25f) * AffineTransform::rotation(0.45f) * AffineTransform::scaling(6.1f, 5.6f);
        GetParam().tweak(quad);
        quad.sourceRect = {std::min(quad.sourceRect.origin.x, t.surface->width() - 1.0f), quad.sourceRect.origin.y,
                           std::min(quad.sourceRect.size.width, static_cast<float>(t.surface->width())), quad.sourceRect.size.height};
        for (int frame = 0; frame < 3; ++frame) {  // later frames know where the texels are transparent
            auto [worst, changed] = compareQuad(quad);
            EXPECT_LE(worst, 1) << t.name << ", frame " << frame;
            drawn += changed;
        }
    }
    EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpanCaseTest, ::testing::ValuesIn(kSpanCases),
                         [](const ::testing::TestParamInfo<SpanCase>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "additive, tinted and faded" becomes additive__tinted_and_faded,
                             // and the names must still differ afterwards. The cast is needed
                             // because isalnum is undefined for negative values other than EOF.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A small generator of its own, so the cases are the same on every standard library.
struct Dice {
    // Every method below advances this, so adding, removing or reordering a roll changes the quads
    // that follow it.
    uint32_t state;
    // Unsigned arithmetic wraps at 32 bits, so the overflow is well defined.
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // The top 24 bits fit a float exactly and divide by 2^24 to a fraction below 1: 8388608 gives
    // 0.5, so uniform(-20, 140) returns 60.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() >> 8) / 16777216.0f; }
    uint8_t byte() { return static_cast<uint8_t>(next() >> 24); }
};

TEST_F(SpanPathTest, RandomQuadsOfEveryKindMatchTheGeneralPath)
{
    RefPtr<Surface> textures[] = {makeTexture(12, 10, translucentTexel), makeTexture(16, 16, dotTexel),
                                  makeTexture(12, 10, cornerTexel), makeTexture(3, 2, translucentTexel)};
    Dice dice{12345};
    for (int i = 0; i < 300; ++i) {
        const Surface* texture = textures[dice.next() % 4];
        QuadCommand q = plainQuad(texture, 0, 0);
        const float scale = dice.uniform(0.1f, 9.0f);
        // Origins from 20 points before the 128-point target to 12 past it let quads hang over an
        // edge or miss it altogether, so `changed` may be 0 and is not checked here.
        q.transform = AffineTransform::translation(dice.uniform(-20, 140), dice.uniform(-20, 140)) *
                      AffineTransform::rotation(dice.uniform(-3.2f, 3.2f)) *
                      AffineTransform::scaling(scale * dice.uniform(0.7f, 1.4f), scale);
        q.color = dice.next() % 2 ? Color3B::WHITE : Color3B{dice.byte(), dice.byte(), dice.byte()};
        q.opacity = dice.next() % 2 ? 255 : dice.byte();
        q.blend = dice.next() % 2 ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
        q.sampling = dice.next() % 4 ? Sampling::Smooth : Sampling::Nearest;
        q.flipX = dice.next() % 2, q.flipY = dice.next() % 2;
        auto [worst, changed] = compareQuad(q);
        ASSERT_LE(worst, 1) << "quad " << i << " texture " << texture->width() << "x" << texture->height() << " scale " << scale
                            << " tint " << int(q.color.r) << "," << int(q.color.g) << "," << int(q.color.b) << " opacity "
                            << int(q.opacity) << " add " << (q.blend == BlendFunc::ADDITIVE) << " nearest "
                            << (q.sampling == Sampling::Nearest);
    }
}

TEST_F(SpanPathTest, LeavingOutTransparentPartsChangesNoPixel)
{
    using Texel = uint32_t (*)(int, int);
    struct Texture {
        int width, height;
        Texel texel;
    };
    // Transparency lies differently in each: outside a round rim, everywhere but one corner, in
    // the first column, and along the diagonals where x + y is a multiple of 5.
    const Texture textures[] = {{16, 16, dotTexel},
                                {12, 10, cornerTexel},
                                {24, 12, [](int x, int y) { return argb(x * 10, x * 10, std::min(x, y) * 5, 0); }},  // fading in
                                {12, 12, [](int x, int y) { return (x + y) % 5 ? argb(255, 200, 40, 90) : 0u; }}};
    Dice dice{777};
    for (int i = 0; i < 400; ++i) {
        const Texture& t = textures[dice.next() % 4];
        // A texture of its own, so that its first drawing cannot know where it is transparent
        // and the second does.
        RefPtr<Surface> texture = makeTexture(t.width, t.height, t.texel);
        QuadCommand q = plainQuad(texture, 0, 0);
        const float scale = dice.uniform(0.3f, 7.0f);
        const float turn = dice.next() % 3 == 0 ? 0.0f : dice.uniform(-3.2f, 3.2f);
        q.transform = AffineTransform::translation(dice.uniform(-10, 130), dice.uniform(-10, 130)) * AffineTransform::rotation(turn) *
                      AffineTransform::scaling(scale * dice.uniform(0.7f, 1.4f), scale);
        q.color = dice.next() % 2 ? Color3B::WHITE : Color3B{dice.byte(), dice.byte(), dice.byte()};
        q.opacity = dice.next() % 2 ? 255 : dice.byte();
        q.blend = dice.next() % 2 ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
        q.sampling = dice.next() % 4 ? Sampling::Smooth : Sampling::Nearest;
        RefPtr<RenderTarget> targets[2] = {screen(kSide, kSide), screen(kSide, kSide)};
        // Both passes share the quad, the texture and the background; only what is known about the
        // texture differs. targets[0] gets the first drawing and serves as the reference.
        for (RefPtr<RenderTarget>& target : targets) {
            paintBackground(*target);
            renderer.pushTarget(target);
            renderer.drawQuad(q);
            renderer.popTarget();
        }
        // No tolerance here, unlike the comparisons of two renderers: a premultiplied texel of
        // zero adds nothing in either blend, so leaving it out must give identical pixels.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                ASSERT_EQ(at(*targets[1]->surface(), x, y), at(*targets[0]->surface(), x, y))
                    << "quad " << i << ", pixel (" << x << ", " << y << ")";
    }
}

TEST_F(SpanPathTest, TinyQuadsCoverTheSamePixels)
{
    RefPtr<Surface> texture = makeTexture(12, 10, translucentTexel);
    for (float side : {0.6f, 1.0f, 1.5f, 2.2f, 3.0f}) {
        for (float turn : {0.0f, 0.3f, 1.2f}) {
            QuadCommand q = plainQuad(texture, 0, 0);
            // Replaces the texture's own 12 by 10 points, so several texels fall on each pixel.
            q.size = {side, side};
            q.transform = AffineTransform::translation(40.3f, 50.7f) * AffineTransform::rotation(turn);
            auto [worst, changed] = compareQuad(q);
            EXPECT_LE(worst, 1) << side << " points, turned " << turn;
            // The box of a turned square is at most 1.415 times its side; 1.5 rounds that up, and
            // the extra pixel allows for a box that starts partway into one. Side 1 gives
            // ceil(1.5) + 1 = 3, so at most 9 pixels.
            const int bound = static_cast<int>(std::ceil(side * 1.5f)) + 1;  // the turned square's box
            // Only an upper bound is checked: the upright 0.6 square spans y 50.7 to 51.3,
            // contains no pixel centre and may change nothing.
            EXPECT_LE(changed, bound * bound) << side << " points, turned " << turn;
        }
    }
}

TEST_F(SpanPathTest, QuadsInsideClipsShowOnlyWhereTheClipPasses)
{
    RefPtr<Surface> dot = makeTexture(16, 16, dotTexel), stencil = solidTexture(8, 8, argb(255, 255, 255, 255));
    RefPtr<Surface> texture = makeTexture(12, 10, translucentTexel);
    for (bool turnedStencil : {false, true}) {  // a rectangle, then a region of many boxes
        auto [worst, changed] = compare([&](Renderer& r) {
            // What is drawn before beginClipContent shapes the clip, and what follows until
            // endClip is cut by it, so these calls must keep their order. The whole sequence runs
            // once on each renderer.
            r.beginClipStencil();
            QuadCommand s = plainQuad(turnedStencil ? dot.get() : stencil.get(), 0, 0);
            // The square covers 30 to 70 on both axes and the dot lies within 30 to 110; the quad
            // drawn later has its corner at (20, 10), outside both, so part of it is cut.
            s.transform = AffineTransform::translation(30, 30) * AffineTransform::scaling(5, 5);
            r.drawQuad(s);
            r.beginClipContent(0.5f, false);
            QuadCommand q = plainQuad(texture, 0, 0);
            q.transform = AffineTransform::translation(20, 10) * AffineTransform::rotation(0.5f) * AffineTransform::scaling(5, 5);
            q.color = {255, 180, 90};
            q.blend = BlendFunc::ADDITIVE;
            r.drawQuad(q);
            r.endClip();
        });
        EXPECT_LE(worst, 1) << (turnedStencil ? "round" : "square") << " clip";
        // Without this, two renderers that clipped everything away would agree and pass.
        EXPECT_GT(changed, 0);
    }
}

TEST_F(SpanPathTest, TransparentTextureDrawsNothingOnceKnown)
{
    RefPtr<Surface> empty = solidTexture(8, 8, 0);
    QuadCommand q = plainQuad(empty, 0, 0);
    renderer.pushTarget(fast);
    for (int frame = 0; frame < 3; ++frame) {  // moving, so never drawn from a resting copy
        q.transform = AffineTransform::translation(20 + frame * 0.3f, 20) * AffineTransform::rotation(0.5f) *
                      AffineTransform::scaling(4, 4);
        renderer.drawQuad(q);
    }
    renderer.popTarget();
    EXPECT_EQ(renderer.stats().quads, 1);  // the first sighting samples it; then it is known to be empty
    // The counters run on across the frames: one quad drawn and two skipped make up the three.
    EXPECT_EQ(renderer.stats().skipped, 2);

    // Once texels change, they are looked at again.
    for (int y = 3; y < 5; ++y)
        for (int x = 3; x < 5; ++x)
            empty->row(y)[x] = argb(255, 0, 255, 0);
    // Announces the direct writes above; without it the renderer could go on treating the texture
    // as empty and skip the quad.
    empty->touch();
    auto [worst, changed] = compareQuad(q);
    EXPECT_LE(worst, 1);
    // Counted on the renderer that had already learned the texture was empty, so a positive number
    // shows that it draws the quad again.
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace stage::testing
