#pragma once
// Pictures for tests: generated and solid-colour images, a few plain colours, and a check that
// two colours match within a tolerance on every channel.

#include "core/Color.h"
#include "io/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace stage::testsupport {

inline constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

// Straight RGBA pixel (x, y), rows top-down, is `pixel(x, y)`.
inline Image makeImage(int width, int height, const std::function<Color4B(int x, int y)>& pixel)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = pixel(x, y);
            uint8_t* p = image.pixels().data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

inline Image solidImage(int width, int height, Color4B color)
{
    return makeImage(width, height, [=](int, int) { return color; });
}

inline Color4B pixelOf(const Image& image, int x, int y)
{
    const uint8_t* p = image.pixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The largest difference over the four channels.
inline int channelDistance(Color4B p, Color4B q)
{
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

// Each module passes its own tolerance: how far its drawing may round.
inline ::testing::AssertionResult nearColor(Color4B actual, Color4B expected, int tolerance)
{
    if (channelDistance(actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rgba(" << +actual.r << "," << +actual.g << "," << +actual.b << ","
                                         << +actual.a << ") expected rgba(" << +expected.r << "," << +expected.g << ","
                                         << +expected.b << "," << +expected.a << ")";
}

}  // namespace stage::testsupport
