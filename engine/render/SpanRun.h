#pragma once
// Quads of a batch, placed and shaded for the span loop, kept until they are drawn together: on
// one thread, or in bands of rows over several, each band finding and drawing its rows of every
// quad in order, so that every pixel sees the same blends in the same order either way.

#include "render/QuadGeometry.h"
#include "render/TexturedSpans.h"

#include <pixman.h>

#include <cstdint>
#include <span>
#include <vector>

namespace stage {

class SpanRun {
public:
    struct Quad {
        QuadPlacement place;
        pixman_transform_t transform;  // target pixels (relative to the anchor) to texels
        SpanShading shading;
        uint32_t firstCut = 0, cutCount = 0;  // of cuts()
    };

    // `cuts`: where the quad's texels can show, in target pixels relative to its anchor.
    void add(const Quad& quad, std::span<const HalfPlane> cuts);
    std::span<const HalfPlane> cutsOf(const Quad& quad) const { return std::span(_cuts).subspan(quad.firstCut, quad.cutCount); }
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
    std::vector<HalfPlane> _cuts;
    double _pixels = 0;
};

}  // namespace stage
