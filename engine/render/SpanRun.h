#pragma once
// Quads of a batch cut into the boxes the span loop draws, kept until they are drawn together:
// on one thread in order, or in bands of rows over several, each band drawing every quad in
// order, so that every pixel sees the same blends in the same order either way.

#include "render/TexturedSpans.h"

#include <pixman.h>

#include <cstdint>
#include <span>
#include <vector>

namespace stage {

class SpanRun {
public:
    struct Quad {
        pixman_transform_t transform;
        int dx = 0, dy = 0;
        SpanShading shading;
        size_t firstBox = 0, boxCount = 0;
    };

    void add(const pixman_transform_t& transform, int dx, int dy, const SpanShading& shading,
             std::span<const pixman_box32_t> boxes, std::span<const int32_t> spanStarts);
    void clear();

    const std::vector<Quad>& quads() const { return _quads; }
    std::span<const pixman_box32_t> boxesOf(const Quad& q) const { return {_boxes.data() + q.firstBox, q.boxCount}; }
    std::span<const int32_t> startsOf(const Quad& q) const { return {_starts.data() + q.firstBox, q.boxCount}; }
    int64_t pixels() const { return _pixels; }
    // At most `count` bands of rows over the quads' pixels, as even in pixels as rows allow.
    std::vector<RowBand> bands(int count) const;

private:
    std::vector<Quad> _quads;
    std::vector<pixman_box32_t> _boxes;
    std::vector<int32_t> _starts;  // each box's span start (its own start when not given)
    int64_t _pixels = 0;
    int _top = INT32_MAX, _bottom = INT32_MIN;
};

}  // namespace stage
