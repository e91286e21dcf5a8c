#pragma once
// Shapes for the showcase's pictures, as signed distances in pixels (negative inside), so the
// painter can give every edge one pixel of anti-aliasing and every shape an outline of any width.
// Coordinates are surface pixels: origin top left, y down.

#include "core/Math.h"

#include <functional>
#include <vector>

namespace festoria::showcase {

struct Shape {
    std::function<float(stage::Vec2)> distance;
    // Where the distance can be below zero (pixel rectangle, may be loose).
    stage::Rect bounds;
};

Shape circle(stage::Vec2 centre, float radius);
Shape ellipse(stage::Vec2 centre, float radiusX, float radiusY);
// A closed polygon, any winding, may be concave.
Shape polygon(std::vector<stage::Vec2> corners);
// A band `thickness` pixels wide centred on a circle.
Shape ring(stage::Vec2 centre, float radius, float thickness);
// A line through `points` with round ends and joints, `width` pixels thick.
Shape stroke(std::vector<stage::Vec2> points, float width);
// A circular arc from `fromRadians` to `toRadians` (y down, so positive turns clockwise), stroked.
Shape arc(stage::Vec2 centre, float radius, float fromRadians, float toRadians, float width);
// Grown by `amount` pixels on every side (negative shrinks); growing rounds the corners.
Shape grown(Shape shape, float amount);
// The union with the seam filled in over `blend` pixels, so joined shapes read as one outline.
Shape uniteSmoothly(Shape a, Shape b, float blend);

}  // namespace festoria::showcase
