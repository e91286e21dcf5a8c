#pragma once
// Conversions between straight RGBA8 and premultiplied native-endian 0xAARRGGBB pixels.

#include "core/Color.h"

#include <array>
#include <cstdint>

namespace stage::pixel {

// a × b / 255, rounded to nearest, exact for all 8-bit inputs.
inline uint32_t mulDiv255(uint32_t a, uint32_t b)
{
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
inline uint32_t alphaOf(uint32_t p) { return p >> 24; }
inline uint32_t redOf(uint32_t p) { return (p >> 16) & 0xff; }
inline uint32_t greenOf(uint32_t p) { return (p >> 8) & 0xff; }
inline uint32_t blueOf(uint32_t p) { return p & 0xff; }

inline uint32_t premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (a == 255)
        return pack(255, r, g, b);
    return pack(a, mulDiv255(r, a), mulDiv255(g, a), mulDiv255(b, a));
}
inline uint32_t premultiply(Color4B c) { return premultiply(c.r, c.g, c.b, c.a); }

// round(255 × 2^24 / a): turns the division of unpremultiplying into a multiplication.
inline const std::array<uint32_t, 256>& unpremultiplyFactors()
{
    static const std::array<uint32_t, 256> factors = [] {
        std::array<uint32_t, 256> f{};
        for (uint32_t a = 1; a < 256; ++a)
            f[a] = (255u * (1u << 24) + a / 2) / a;
        return f;
    }();
    return factors;
}

// Writes straight r, g, b, a bytes.
inline void unpremultiply(uint32_t p, uint8_t* rgba)
{
    uint32_t a = alphaOf(p);
    if (a == 255) {
        rgba[0] = redOf(p), rgba[1] = greenOf(p), rgba[2] = blueOf(p), rgba[3] = 255;
        return;
    }
    if (a == 0) {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
        return;
    }
    uint64_t f = unpremultiplyFactors()[a];
    auto channel = [f](uint32_t c) {
        uint64_t v = (c * f + (1u << 23)) >> 24;
        return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    rgba[0] = channel(redOf(p)), rgba[1] = channel(greenOf(p)), rgba[2] = channel(blueOf(p)), rgba[3] = static_cast<uint8_t>(a);
}

}  // namespace stage::pixel
