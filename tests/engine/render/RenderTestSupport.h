#pragma once
// Helpers for pixel-exact renderer tests: small textures with known texels and pixel readers.

#include "TestImages.h"

#include "core/Ref.h"
#include "render/PixelMath.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace stage::testing {

inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return pixel::pack(a, r, g, b); }

// A texture whose texel (x, y) is `texel(x, y)` (premultiplied).
inline RefPtr<Surface> makeTexture(int width, int height, const std::function<uint32_t(int, int)>& texel)
{
    RefPtr<Surface> s = Surface::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s->row(y)[x] = texel(x, y);
    return s;
}

// Opaque texels that differ from one another, so misplaced ones show.
inline uint32_t distinctTexel(int x, int y) { return argb(255, 20 + x * 9, 30 + y * 11, (x * 7 + y * 13) % 200); }

inline RefPtr<Surface> solidTexture(int width, int height, uint32_t texel)
{
    return makeTexture(width, height, [=](int, int) { return texel; });
}

inline uint32_t at(const Surface& s, int x, int y) { return s.row(y)[x]; }

// Largest difference over the four channels, as stored (premultiplied).
inline int channelDistance(uint32_t p, uint32_t q)
{
    auto channels = [](uint32_t c) {
        return Color4B(pixel::redOf(c), pixel::greenOf(c), pixel::blueOf(c), pixel::alphaOf(c));
    };
    return testsupport::channelDistance(channels(p), channels(q));
}

inline ::testing::AssertionResult nearPixel(uint32_t actual, uint32_t expected, int tolerance = 1)
{
    if (channelDistance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << " expected 0x" << expected;
}

// A quad showing a whole texture of `w` × `h` texels at design position (x, y).
inline QuadCommand plainQuad(const Surface* texture, float x, float y)
{
    QuadCommand q;
    q.texture = texture;
    q.sourceRect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    q.size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    q.transform = AffineTransform::translation(x, y);
    return q;
}

// One pixel per point, so design (x, y) is pixel column x and row height - y (screen rows top-down).
inline RefPtr<RenderTarget> screen(int width, int height)
{
    return RenderTarget::createScreen(width, height, Size(static_cast<float>(width), static_cast<float>(height)));
}

class RenderTest : public ::testing::Test {
protected:
    AutoreleasePool pool;
    Renderer renderer;
};

}  // namespace stage::testing
