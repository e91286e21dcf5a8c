#include "render/Blend.h"

#include "render/PixelMath.h"

#include <algorithm>

namespace stage {

BlendFunc normalizedBlend(BlendFunc blend)
{
    if (blend.src == BLEND_SRC_ALPHA)
        blend.src = BLEND_ONE;
    return blend;
}

std::optional<pixman_op_t> pixmanOperatorFor(BlendFunc blend)
{
    blend = normalizedBlend(blend);
    struct Mapping { uint32_t src, dst; pixman_op_t op; };
    // (DST_COLOR, ONE_MINUS_SRC_ALPHA) is not here: pixman's MULTIPLY adds src × (1 - dst alpha),
    // which differs from the GL pair wherever the destination is translucent.
    static constexpr Mapping mappings[] = {
        {BLEND_ONE, BLEND_ONE_MINUS_SRC_ALPHA, PIXMAN_OP_OVER},
        {BLEND_ONE, BLEND_ONE, PIXMAN_OP_ADD},
        {BLEND_ONE, BLEND_ZERO, PIXMAN_OP_SRC},
        {BLEND_ZERO, BLEND_ONE_MINUS_SRC_ALPHA, PIXMAN_OP_OUT_REVERSE},
        {BLEND_ZERO, BLEND_ONE, PIXMAN_OP_DST},
    };
    for (const Mapping& m : mappings)
        if (m.src == blend.src && m.dst == blend.dst)
            return m.op;
    return std::nullopt;
}

namespace {
struct Channels {
    uint32_t c[4];  // a, r, g, b
    explicit Channels(uint32_t p) : c{pixel::alphaOf(p), pixel::redOf(p), pixel::greenOf(p), pixel::blueOf(p)} {}
};

// The factor for channel i (0 = alpha); colour factors use the alpha of the same pixel on the alpha channel.
uint32_t factor(uint32_t f, const Channels& s, const Channels& d, int i)
{
    switch (f) {
    case BLEND_ZERO: return 0;
    case BLEND_ONE: return 255;
    case BLEND_SRC_COLOR: return s.c[i];
    case BLEND_ONE_MINUS_SRC_COLOR: return 255 - s.c[i];
    case BLEND_SRC_ALPHA: return s.c[0];
    case BLEND_ONE_MINUS_SRC_ALPHA: return 255 - s.c[0];
    case BLEND_DST_ALPHA: return d.c[0];
    case BLEND_ONE_MINUS_DST_ALPHA: return 255 - d.c[0];
    case BLEND_DST_COLOR: return d.c[i];
    case BLEND_ONE_MINUS_DST_COLOR: return 255 - d.c[i];
    default: return 0;
    }
}
}  // namespace

void blendRow(const uint32_t* src, uint32_t* dst, int count, BlendFunc blend)
{
    blend = normalizedBlend(blend);
    for (int x = 0; x < count; ++x) {
        Channels s(src[x]), d(dst[x]);
        uint32_t out[4];
        for (int i = 0; i < 4; ++i) {
            uint32_t v = (s.c[i] * factor(blend.src, s, d, i) + d.c[i] * factor(blend.dst, s, d, i) + 127) / 255;
            out[i] = std::min(v, 255u);
        }
        dst[x] = pixel::pack(out[0], std::min(out[1], out[0]), std::min(out[2], out[0]), std::min(out[3], out[0]));
    }
}

}  // namespace stage
