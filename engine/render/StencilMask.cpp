/*
 * Converts an alpha threshold to a whole-number limit, then scans a stencil row by row and gathers
 * the pixels above it as runs one row high, which become a Region.
 */
#include "render/StencilMask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage {

uint32_t stencilAlphaLimit(float alphaThreshold)
{
    if (!(alphaThreshold < 1.0f))
        return 0;
    // alpha / 255 > t  <=>  alpha > floor(255 t) for whole alphas.
    return static_cast<uint32_t>(std::floor(std::max(alphaThreshold, 0.0f) * 255.0f));
}

Region passingPixels(const Surface& stencil, const pixman_box32_t& box, uint32_t alphaLimit)
{
    std::vector<pixman_box32_t> runs;
    // Filling the colour bits lets one unsigned comparison test alpha whatever the colour.
    const uint32_t limit = alphaLimit << 24 | 0xffffff;  // alpha > limit  <=>  pixel > this
    for (int y = box.y1; y < box.y2; ++y) {
        const uint32_t* row = stencil.row(y);
        int x = box.x1;
        while (x < box.x2) {
            while (x < box.x2 && row[x] <= limit)
                ++x;
            int start = x;
            while (x < box.x2 && row[x] > limit)
                ++x;
            if (start < x)
                runs.push_back({start, y, x, y + 1});
        }
    }
    return Region(runs);
}

}  // namespace stage
