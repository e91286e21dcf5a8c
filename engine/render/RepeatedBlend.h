#pragma once
// One picture blended onto the destination several times over, as that many identical quads
// drawn one after another would leave it (a stroke of cream piles up five stamps on each point),
// with each destination pixel read and written once instead of once a quad.

#include "render/Renderer.h"
#include "render/TexturedSpans.h"

#include <pixman.h>

#include <span>

namespace stage {

// Whether blendRepeatedly can run on this machine (AVX2).
bool repeatedBlendAvailable();

// For each pixel (x, y) of `boxes`: source pixel (x + dx, y + dy) blended onto it `times` times
// over, by pixman's OVER or (saturating) ADD of premultiplied pixels.
void blendRepeatedly(const uint32_t* source, int sourceStridePixels, int dx, int dy, SpanBlend blend, int times, Surface& dest,
                     std::span<const pixman_box32_t> boxes);

}  // namespace stage
