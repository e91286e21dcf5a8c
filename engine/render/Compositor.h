#pragma once
// Puts a source onto a destination surface over a region of pixels with a blend function:
// one pixman call when an operator computes the blend, else pixman resamples the source into
// fragments and the general blend loop combines them with the destination.

#include "render/Region.h"
#include "render/Renderer.h"

#include <pixman.h>

#include <vector>

namespace stage {

// Destination pixel (x, y) samples source position (x + dx, y + dy), through the source's own
// transform if it has one. The mask, if any, is solid.
struct CompositeSource {
    pixman_image_t* image = nullptr;
    int dx = 0, dy = 0;
    pixman_image_t* mask = nullptr;
};

class Compositor {
public:
    void composite(Surface& dest, Region& area, const CompositeSource& source, BlendFunc blend, bool fastPaths);

private:
    std::vector<uint32_t> _fragments;
};

}  // namespace stage
