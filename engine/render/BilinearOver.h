#pragma once
// Turned quads drawn OVER the destination: pixman has no fast path for bilinear sampling under a
// turn (about 12 ns a pixel, 17 with opacity), so this AVX2 loop samples and blends eight pixels
// at a time, span by span. Same 7-bit weights and edge clamping as pixman; within one step per
// channel of its result.

#include "render/Region.h"
#include "render/Renderer.h"

#include <pixman.h>

namespace stage {

struct TexelSource {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, strideBytes = 0;
};

bool bilinearOverAvailable();

// For each pixel (x, y) of `area`: the texel at transform(x + dx + 0.5, y + dy + 0.5), clamped to
// the source's edges, times `opacity`, OVER the destination.
void bilinearOver(const TexelSource& source, const pixman_transform_t& transform, int dx, int dy, uint8_t opacity,
                  Surface& dest, const Region& area);

}  // namespace stage
