// Quad batches give exactly the pixels of drawing each quad on its own, in order, whatever the
// quads are (tinted or white, faded, turned, upright, resting on whole pixels, tiny, large, off
// the target), the texture (small ones sampled from texel blocks, large ones not, sheet areas),
// the blend, the sampling and the clip, and on one thread or several.

#include "RenderTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace stage::testing {
namespace {

// A soft round dot with colour across it, as particles use.
uint32_t colouredDot(int x, int y, int side)
{
    // Distance from the centre, measured at the middle of the texel and scaled so that the edge of
    // the dot is at 1.
    const double d = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / (side / 2.0);
    // Falls from the centre to 0 at the rim, and the clamp holds the corners at 0. With side 16,
    // texel (7, 7) has d of about 0.088 and alpha 232.
    const uint32_t a = static_cast<uint32_t>(std::clamp(1 - d, 0.0, 1.0) * 255);
    // Both fractions are at most 1, so no channel exceeds alpha and the texel stays premultiplied.
    return argb(a, a, a * (x + 1) / side, a * (side - y) / side);
}

uint32_t translucent(int x, int y)
{
    // Alpha runs from 60 to 255, so no texel is fully transparent; the factors below reach 1 at
    // most and keep the colours within alpha.
    const uint32_t a = 60 + (x * 37 + y * 23) % 196;
    return argb(a, a * ((x * 5 + 3) % 11) / 10, a * ((y * 7 + 1) % 13) / 12, a * ((x + y) % 5) / 4);
}

uint32_t background(int x, int y) { return argb(200, (x * 3) % 200, (y * 5) % 200, ((x + y) * 7) % 200); }

// The same numbers on every standard library.
struct Dice {
    uint32_t state;
    // Unsigned arithmetic wraps at 32 bits by definition, which makes the sequence the same
    // everywhere.
    uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // Keeps the upper 24 bits, which a float holds exactly, and divides by 2 to the power of 24
    // for a fraction from 0 to just under 1.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() >> 8) / 16777216.0f; }
    uint8_t byte() { return static_cast<uint8_t>(next() >> 24); }
};

// Quads of every kind a particle system or a game hands over, over the target, for a texture
// area of `texels`; only those the span loop draws unless `everyKind`.
std::vector<QuadBatch::Quad> mixedQuads(Dice& dice, Size target, Size texels, int count, bool everyKind = true)
{
    std::vector<QuadBatch::Quad> quads;
    for (int i = 0; i < count; ++i) {
        QuadBatch::Quad q;
        // The kind follows the index and repeats every ten quads. Without everyKind, kinds 3 and 5
        // turn into 6, an ordinary turned quad, because those two go to pixman.
        const int kind = everyKind || (i % 10 != 3 && i % 10 != 5) ? i % 10 : 6;
        // Kind 0 is tiny, down to a fraction of a pixel, kind 1 is large, and the others lie
        // between 6 and 30.
        const float side = kind == 0 ? dice.uniform(0.2f, 2) : kind == 1 ? dice.uniform(50, 90) : dice.uniform(6, 30);
        q.size = {side, side * (kind == 2 ? 0.5f : 1)};
        // Starts as far as one side length before the target, so quads cross all its edges.
        const float x = dice.uniform(-side, target.width), y = dice.uniform(-side, target.height);
        if (kind == 4 || kind == 5)
            q.transform = AffineTransform::translation(x, y) * AffineTransform::scaling(1.3f, 0.8f);
        else
            q.transform = AffineTransform::translation(x, y) * AffineTransform::rotation(dice.uniform(-3.2f, 3.2f));
        // A braced list is evaluated left to right, so the three bytes are drawn in the same order
        // with every compiler.
        q.color = dice.next() % 4 == 0 ? Color3B::WHITE : Color3B{dice.byte(), dice.byte(), dice.byte()};
        const uint32_t fade = dice.next() % 8;
        // Of the eight values, 0 makes the quad invisible, 1 to 3 make it opaque and the rest give
        // it a random opacity.
        q.opacity = fade == 0 ? 0 : fade < 4 ? 255 : dice.byte();
        if (kind == 3) {  // texel for pixel on whole pixels: pixman moves it
            q.size = texels;
            q.transform = AffineTransform::translation(std::floor(x), std::floor(y));
        }
        if (kind == 5)  // white, opaque and upright: pixman's scaled path is faster
            q.color = Color3B::WHITE, q.opacity = 255;
        quads.push_back(q);
    }
    return quads;
}

enum class Clip { None, Rectangle, Disc };

struct BatchCase {
    const char* name;
    int textureWidth, textureHeight;
    Rect sourceRect;  // empty: the whole texture
    BlendFunc blend;
    Sampling sampling = Sampling::Smooth;
    Clip clip = Clip::None;
    Size target{160, 160};
};

// Each name also becomes part of a test name, so names must still differ once their punctuation is
// replaced by underscores.
const BatchCase kBatchCases[] = {
    {"premultiplied soft dots", 32, 32, {}, BlendFunc::ALPHA_PREMULTIPLIED},
    {"additive soft dots", 32, 32, {}, BlendFunc::ADDITIVE},
    {"straight alpha, nearest", 16, 16, {}, BlendFunc::ALPHA_NON_PREMULTIPLIED, Sampling::Nearest},
    {"additive, nearest", 12, 10, {}, BlendFunc::ADDITIVE, Sampling::Nearest},
    {"two texels wide", 2, 9, {}, BlendFunc::ADDITIVE},
    {"an area of a sheet", 40, 30, {7, 5, 13, 11.5f}, BlendFunc::ALPHA_PREMULTIPLIED},
    {"too large for texel blocks", 200, 100, {}, BlendFunc::ALPHA_PREMULTIPLIED},
    {"too wide for texel blocks", 2100, 6, {}, BlendFunc::ADDITIVE},
    {"inside a rectangular clip", 32, 32, {}, BlendFunc::ADDITIVE, Sampling::Smooth, Clip::Rectangle},
    {"inside a round clip", 32, 32, {}, BlendFunc::ALPHA_PREMULTIPLIED, Sampling::Smooth, Clip::Disc},
    {"narrower than eight pixels", 16, 16, {}, BlendFunc::ALPHA_PREMULTIPLIED, Sampling::Smooth, Clip::None, {5, 90}},
    {"a blend the span loop does not compute", 16, 16, {}, {BLEND_DST_COLOR, BLEND_ZERO}},
};

// Runs once per row of the table. The test must set the texture before calling batch(), which
// stores it in the batch, and then draws that batch through drawTwice().
class QuadBatchTest : public RenderTest, public ::testing::WithParamInterface<BatchCase> {
protected:
    RefPtr<Surface> texture, discTexture = makeTexture(16, 16, [](int x, int y) { return colouredDot(x, y, 16); });

    // 400 quads of every kind of the case's texture area, blend and sampling.
    QuadBatch batch(const BatchCase& c, Dice& dice) const
    {
        QuadBatch b;
        b.texture = texture;
        // A zero width stands for the whole texture. The size of the area also goes to
        // mixedQuads(), so its unscaled quads match the texels they show.
        b.sourceRect = c.sourceRect.size.width > 0 ? c.sourceRect : Rect(0, 0, c.textureWidth, c.textureHeight);
        b.blend = c.blend;
        b.sampling = c.sampling;
        b.quads = mixedQuads(dice, c.target, b.sourceRect.size, 400);
        return b;
    }

    // Starts from a pattern instead of an empty target, because a blend that multiplies by the
    // target colour would leave an empty one empty.
    static RefPtr<RenderTarget> paintedTarget(Size size)
    {
        RefPtr<RenderTarget> target = screen(static_cast<int>(size.width), static_cast<int>(size.height));
        Surface& s = *target->surface();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.row(y)[x] = background(x, y);
        s.touch();
        return target;
    }

    // Draws with `draw` inside the case's clip, twice (the second time with everything the
    // renderer learns from a first sight known); the target and the second frame's statistics.
    template <typename Draw>
    std::pair<RefPtr<RenderTarget>, Renderer::Stats> drawTwice(Renderer& r, const BatchCase& c, Draw&& draw)
    {
        RefPtr<RenderTarget> target;
        for (int frame = 0; frame < 2; ++frame) {
            // A new target for each frame, so the second does not blend over the first and the
            // returned pixels belong to the second alone.
            target = paintedTarget(c.target);
            r.pushTarget(target);
            // Reset before the clip is drawn, so the clip's own shape is counted too, alike for
            // single quads and batches.
            r.resetStats();
            if (c.clip != Clip::None) {
                r.beginClipStencil();
                if (c.clip == Clip::Rectangle)
                    r.drawSolid({90, 70}, AffineTransform::translation(30, 40), {255, 255, 255, 255});
                else {
                    QuadCommand disc = plainQuad(discTexture, 0, 0);
                    // Enlarges the 16 texel dot to 120 pixels, from 20 to 140 on a target of 160,
                    // so quads fall inside, outside and across its soft edge.
                    disc.transform = AffineTransform::translation(20, 20) * AffineTransform::scaling(7.5f, 7.5f);
                    r.drawQuad(disc);
                }
                r.beginClipContent(0.3f, false);
            }
            draw(r);
            if (c.clip != Clip::None)
                r.endClip();
            r.popTarget();
        }
        return {target, r.stats()};
    }
};

TEST_P(QuadBatchTest, GivesThePixelsOfDrawingEachQuad)
{
    const BatchCase& c = GetParam();
    const int side = c.textureWidth;
    // Square textures get the round dot and all others the translucent pattern, which has no shape
    // to distort.
    texture = makeTexture(c.textureWidth, c.textureHeight,
                          [&](int x, int y) { return c.textureWidth == c.textureHeight ? colouredDot(x, y, side) : translucent(x, y); });
    Dice dice{77};
    // Made once and used for every run, so single quads and batches draw the same list in the same
    // order.
    const QuadBatch quads = batch(c, dice);

    Renderer single;
    // The reference: one command per quad, with texture, area, blend and sampling shared and only
    // the four fields of each quad replaced.
    auto [expected, expectedStats] = drawTwice(single, c, [&](Renderer& r) {
        QuadCommand q;
        q.texture = quads.texture;
        q.sourceRect = quads.sourceRect;
        q.blend = quads.blend;
        q.sampling = quads.sampling;
        for (const QuadBatch::Quad& each : quads.quads) {
            q.transform = each.transform, q.size = each.size, q.color = each.color, q.opacity = each.opacity;
            r.drawQuad(q);
        }
    });
    // Without this, a case in which nothing was drawn at all would pass every comparison below.
    int changed = 0;
    for (int y = 0; y < expected->surface()->height(); ++y)
        for (int x = 0; x < expected->surface()->width(); ++x)
            changed += at(*expected->surface(), x, y) != background(x, y);
    EXPECT_GT(changed, 0) << "the quads should show";

    for (int threads : {1, 3}) {
        renderer.setThreads(threads);
        auto [actual, stats] = drawTwice(renderer, c, [&](Renderer& r) { r.drawQuads(quads); });
        int wrong = 0;
        for (int y = 0; y < actual->surface()->height(); ++y)
            for (int x = 0; x < actual->surface()->width(); ++x)
                wrong += at(*actual->surface(), x, y) != at(*expected->surface(), x, y);
        EXPECT_EQ(wrong, 0) << threads << " thread(s)";
        // A batch must count its quads one by one, drawn and skipped alike, just as separate calls
        // do.
        EXPECT_EQ(stats.quads, expectedStats.quads) << threads << " thread(s)";
        EXPECT_EQ(stats.skipped, expectedStats.skipped) << threads << " thread(s)";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuadBatchTest, ::testing::ValuesIn(kBatchCases),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "additive, nearest" becomes additive__nearest. The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(QuadBatch, AChangedTextureIsSampledAnew)
{
    // There is no fixture here, so the test opens a pool of its own. Declared first, it is
    // destroyed last, after the surfaces and renderers below.
    AutoreleasePool pool;
    RefPtr<Surface> texture = makeTexture(16, 16, translucent);
    QuadBatch quads;
    quads.texture = texture;
    quads.sourceRect = {0, 0, 16, 16};
    QuadBatch::Quad q;
    q.size = {40, 40};
    q.transform = AffineTransform::translation(30, 20) * AffineTransform::rotation(0.6f);
    q.color = {250, 200, 150};
    quads.quads = {q};
    Renderer r;
    RefPtr<RenderTarget> target = screen(100, 100);
    r.pushTarget(target);
    r.drawQuads(quads);  // the texels as they were, remembered
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture->row(y)[x] = argb(255, 0, 255 - x * 10, y * 12);
    texture->touch();
    // Wipes the first drawing, so only the second one, with the new texels, is compared.
    r.clear({0, 0, 0, 0});
    r.drawQuads(quads);
    r.popTarget();

    // A renderer that has not drawn the old texels, so nothing it remembers can affect the
    // expected pixels.
    Renderer single;
    RefPtr<RenderTarget> expected = screen(100, 100);
    single.pushTarget(expected);
    QuadCommand one = plainQuad(texture, 0, 0);
    one.size = q.size, one.transform = q.transform, one.color = q.color;
    single.drawQuad(one);
    single.popTarget();
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            wrong += at(*target->surface(), x, y) != at(*expected->surface(), x, y);
    EXPECT_EQ(wrong, 0);
}

TEST(QuadBatch, BandsOfManyThreadsGiveThePixelsOfOne)
{
    // Frames as the particle benchmark draws them, big enough to be split over threads, on the
    // whole target and inside a round clip.
    AutoreleasePool pool;
    Dice dice{5};
    QuadBatch quads;
    quads.sourceRect = {0, 0, 32, 32};
    // Passing false leaves out the two kinds that pixman draws, so the 1500 quads all suit the
    // span loop.
    quads.quads = mixedQuads(dice, {300, 500}, {32, 32}, 1500, false);
    for (bool clipped : {false, true}) {
        // Index 0 holds the run with one thread and index 1 the run with four, chosen by threads >
        // 1.
        std::vector<uint32_t> frames[2];
        Renderer::Stats stats[2];
        for (int threads : {1, 4}) {
            // A texture of its own, so that both renderers see it for the first time.
            RefPtr<Surface> dot = makeTexture(32, 32, [](int x, int y) { return colouredDot(x, y, 32); });
            quads.texture = dot;
            Renderer r;
            r.setThreads(threads);
            RefPtr<RenderTarget> target = screen(300, 500);
            r.pushTarget(target);
            r.clear({10, 20, 30, 255});
            if (clipped) {
                r.beginClipStencil();
                QuadCommand disc = plainQuad(dot, 0, 0);
                // Stretches the 32 texel dot to 256 by 384 pixels at (20, 60), which fits inside
                // the target and leaves an unclipped margin to compare as well.
                disc.transform = AffineTransform::translation(20, 60) * AffineTransform::scaling(8, 12);
                r.drawQuad(disc);
                r.beginClipContent(0.2f, false);
            }
            // Comes after the clip shape, so only the quads of the batches are counted.
            r.resetStats();
            // The additive batch goes over the result of the first, so a difference in either one
            // reaches the final pixels.
            for (BlendFunc blend : {BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ADDITIVE}) {
                quads.blend = blend;
                r.drawQuads(quads);
            }
            stats[threads > 1] = r.stats();
            if (clipped)
                r.endClip();
            r.popTarget();
            const Surface& s = *target->surface();
            // Copied out because the target goes out of scope with this pass of the loop, while
            // the comparison comes after both.
            frames[threads > 1].assign(s.data(), s.data() + static_cast<size_t>(s.width()) * s.height());
        }
        // Compared as a single yes or no, so a failure does not list pixels out of 150000.
        EXPECT_TRUE(frames[0] == frames[1]) << (clipped ? "clipped" : "whole target");
        EXPECT_EQ(stats[0].quads, stats[1].quads) << (clipped ? "clipped" : "whole target");
        EXPECT_EQ(stats[0].skipped, stats[1].skipped) << (clipped ? "clipped" : "whole target");
    }
}

}  // namespace
}  // namespace stage::testing
