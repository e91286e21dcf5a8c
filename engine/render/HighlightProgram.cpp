/*
 * Brightens premultiplied pixels in place by a fixed-point factor, and makes autoreleased copies
 * that carry the same uniforms.
 */
#include "render/HighlightProgram.h"

#include "render/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace stage {

void HighlightProgram::apply(uint32_t* pixels, size_t count) const
{
    float factor = std::max(0.0f, getUniform(kName, 1.0f));
    if (factor == 1.0f)
        return;
    // 8.8 fixed point: exact enough for a glow, and no float work per pixel.
    const uint32_t scale = static_cast<uint32_t>(std::lround(std::min(factor, 255.0f) * 256.0f));
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t a = pixel::alphaOf(p);
        // Rounds, then stops at alpha: a factor of 1.5 gives scale 384, so a channel of 100
        // becomes 150, or 120 where alpha is 120.
        auto brighten = [&](uint32_t c) { return std::min(a, (c * scale + 128) >> 8); };
        pixels[i] = pixel::pack(a, brighten(pixel::redOf(p)), brighten(pixel::greenOf(p)), brighten(pixel::blueOf(p)));
    }
}

EffectProgram* HighlightProgram::clone() const
{
    auto* copy = new HighlightProgram(getName());
    copy->copyUniformsFrom(*this);
    copy->autorelease();
    return copy;
}

}  // namespace stage
