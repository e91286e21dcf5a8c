#pragma once
// Quads of a batch, placed and shaded for the span loop, kept until they are drawn together: on
// one thread, or in bands of rows over several, each band finding and drawing its rows of every
// quad in order, so that every pixel sees the same blends in the same order either way.

#include "render/QuadGeometry.h"
#include "render/TexturedSpans.h"

#include <pixman.h>

#include <array>
#include <cstdint>
#include <vector>

namespace stage {

class SpanRun {
public:
    struct Quad {
        QuadPlacement place;
        pixman_transform_t transform;  // target pixels (relative to the anchor) to texels
        SpanShading shading;
        std::array<HalfPlane, 8> cuts;  // where its texels can show, in quad space
        int cutCount = 0;
    };

    void add(const Quad& quad);
    void clear();
    bool empty() const { return _quads.empty(); }
    const std::vector<Quad>& quads() const { return _quads; }
    // About how many pixels the quads cover (before clipping).
    double pixels() const { return _pixels; }
    // At most `count` bands of the rows [0, rows) over the quads, about even in pixels; together
    // they hold every row.
    std::vector<RowBand> bands(int count, int rows) const;

private:
    std::vector<Quad> _quads;
    double _pixels = 0;
};

}  // namespace stage
