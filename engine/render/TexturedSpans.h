#pragma once
// Sampled quads drawn span by span without pixman: bilinear (or nearest) sampling under any
// affine map, tint and opacity applied to the samples, OVER or ADD onto the destination. AVX2,
// eight pixels at a time, with each pixel's two texel pairs read by two 64-bit loads (gathers are
// slow on the machines we run on), or by one 16-byte load from the area's texel blocks when it
// has them. Sampling matches pixman's (7-bit weights, truncated sums, edge
// clamping, fixed-point stepping) exactly; tint comes after sampling instead of before, within one
// step per channel.

#include "core/Color.h"
#include "render/Renderer.h"
#include "render/TexelBlocks.h"

#include <pixman.h>

#include <climits>
#include <span>

namespace stage {

struct TexelSource {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, strideBytes = 0;
    TexelBlockTable blocks;  // the same texels as blocks, sampled from when given
};

enum class SpanBlend { Over, Add };

struct SpanShading {
    Color3B tint = Color3B::WHITE;
    uint8_t opacity = 255;
    SpanBlend blend = SpanBlend::Over;
    Sampling sampling = Sampling::Smooth;
};

// Rows [begin, end) of the destination.
struct RowBand {
    int begin = INT_MIN, end = INT_MAX;
};

// Whether drawTexturedSpans can draw from `source` on this machine (AVX2; at least two texels wide).
bool texturedSpansAvailable(const TexelSource& source);

// For each pixel (x, y) of `boxes`: the texel at transform(x + dx + 0.5, y + dy + 0.5), clamped
// to the source's edges, times the tint and opacity, blended onto the destination. A pixel
// samples the same wherever its box starts, so a part of a row samples exactly as when the whole
// row is drawn. Only the rows in `band` are drawn, so that bands of one quad can be drawn apart.
void drawTexturedSpans(const TexelSource& source, const pixman_transform_t& transform, int dx, int dy,
                       const SpanShading& shading, Surface& dest, std::span<const pixman_box32_t> boxes, RowBand band = {});

}  // namespace stage
