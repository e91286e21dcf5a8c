// Each blend function on a known pair of premultiplied pixels, through the fast paths and the
// general loop alike.

#include "RenderTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace stage::testing {
namespace {

// Draws a single-colour quad over a single-colour target for each blend function and compares one
// covered pixel with a value computed in floating point. A case pairs the factors given to the
// renderer with the formula they should amount to; expected() applies that formula to alpha and
// colours alike and packs the result. The parameterized test draws each case with fast paths on
// and off, so both routes answer to the same number.
struct BlendCase {
    std::string name;
    BlendFunc blend;
    // Expected result from source s and destination d, channels in [0, 1], alpha last.
    std::function<float(float s, float d, float sa, float da)> channel;
};

const uint32_t kSource = argb(128, 100, 50, 20);
const uint32_t kDestination = argb(200, 150, 120, 30);  // translucent, so multiply is told apart from pixman's

// For premultiplied over, alpha is 128 + 200 * 127 / 255 = 227.6, so 228, and red is 100 + 150 *
// 127 / 255 = 174.7, so 175. Additive alpha would be 328 and is clamped to 255.
uint32_t expected(const BlendCase& c)
{
    auto ch = [](uint32_t p, int shift) { return ((p >> shift) & 0xff) / 255.0f; };
    float sa = ch(kSource, 24), da = ch(kDestination, 24);
    uint32_t out[4];
    for (int i = 0; i < 4; ++i) {
        // Shifts run 24, 16, 8, 0, so out[0] is alpha.
        int shift = 24 - 8 * i;
        out[i] = static_cast<uint32_t>(std::lround(std::clamp(c.channel(ch(kSource, shift), ch(kDestination, shift), sa, da), 0.0f, 1.0f) * 255));
    }
    // Colours are capped at alpha, since a premultiplied pixel cannot exceed it.
    return argb(out[0], std::min(out[1], out[0]), std::min(out[2], out[0]), std::min(out[3], out[0]));
}

const BlendCase kCases[] = {
    {"premultiplied_over", BlendFunc::ALPHA_PREMULTIPLIED, [](float s, float d, float sa, float) { return s + d * (1 - sa); }},
    {"straight_alpha_reads_as_over", BlendFunc::ALPHA_NON_PREMULTIPLIED, [](float s, float d, float sa, float) { return s + d * (1 - sa); }},
    {"additive", BlendFunc::ADDITIVE, [](float s, float d, float, float) { return s + d; }},
    {"one_one", {BLEND_ONE, BLEND_ONE}, [](float s, float d, float, float) { return s + d; }},
    {"replace", BlendFunc::DISABLE, [](float s, float, float, float) { return s; }},
    {"erase", {BLEND_ZERO, BLEND_ONE_MINUS_SRC_ALPHA}, [](float, float d, float sa, float) { return d * (1 - sa); }},
    {"multiply", {BLEND_DST_COLOR, BLEND_ONE_MINUS_SRC_ALPHA}, [](float s, float d, float sa, float) { return s * d + d * (1 - sa); }},
    {"screen", {BLEND_ONE_MINUS_DST_COLOR, BLEND_ONE}, [](float s, float d, float, float) { return s * (1 - d) + d; }},
    {"behind", {BLEND_ONE_MINUS_DST_ALPHA, BLEND_ONE}, [](float s, float d, float, float da) { return s * (1 - da) + d; }},
};

class BlendTest : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, KnownPixelPairGivesTheGlResult)
{
    for (bool fastPaths : {true, false}) {
        // A new target for each pass keeps the second draw from blending over the first.
        RefPtr<RenderTarget> target = screen(4, 4);
        std::fill(target->surface()->data(), target->surface()->data() + 16, kDestination);
        RefPtr<Surface> texture = solidTexture(2, 2, kSource);
        QuadCommand quad = plainQuad(texture, 1, 1);
        quad.blend = GetParam().blend;
        renderer.setFastPathsEnabled(fastPaths);
        renderer.pushTarget(target);
        renderer.drawQuad(quad);
        renderer.popTarget();
        EXPECT_TRUE(nearPixel(at(*target->surface(), 1, 1), expected(GetParam()))) << (fastPaths ? "fast" : "general");
        // A pixel beside the quad must stay exactly as filled.
        EXPECT_EQ(at(*target->surface(), 0, 0), kDestination);
    }
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Functions, BlendTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace stage::testing
