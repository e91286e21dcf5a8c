#pragma once
// Where a quad lands in target pixels and which texel each covered pixel samples.

#include "core/Math.h"

#include <pixman.h>

#include <span>
#include <vector>

namespace stage {

struct QuadCommand;

// An affine map in double precision: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine from(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
    Affine operator*(const Affine& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    Affine inverse() const;
    double mapX(double x, double y) const { return a * x + c * y + tx; }
    double mapY(double x, double y) const { return b * x + d * y + ty; }
    bool operator==(const Affine&) const = default;
};

// The points where a·x + b·y <= c.
struct HalfPlane {
    double a = 0, b = 0, c = 0;
    bool contains(double x, double y) const { return a * x + b * y <= c; }
    // The same points in the space that `m` maps into this one.
    HalfPlane pulledBack(const Affine& m) const { return {a * m.a + b * m.b, a * m.c + b * m.d, c - a * m.tx - b * m.ty}; }
};

// The corners of a placed quad (in order around it) and their extremes.
struct QuadCorners {
    double x[4], y[4];
    double minX, maxX, minY, maxY;
};

// A quad (0,0)-(width,height) placed in target pixels. The placement is split into a whole-pixel
// anchor and the rest, so a resting quad keeps the same `toPixels` wherever whole pixels move it.
struct QuadPlacement {
    Affine toPixels;  // quad space to pixels relative to the anchor
    int anchorX = 0, anchorY = 0;
    double width = 0, height = 0;
    QuadCorners corners{};  // of the above, relative to the anchor, found once by make()
    pixman_box32_t boundingBox{0, 0, 0, 0};  // bounds(), found once by make()

    // Near-zero turns (float cosines of 90°) are snapped so that axis-aligned quads stay exact.
    static QuadPlacement make(const AffineTransform& designToPixels, const AffineTransform& transform, Size size);
    bool degenerate() const;
    // Bounding box of the quad in target pixels, rounded out.
    const pixman_box32_t& bounds() const { return boundingBox; }
    // Boxes of the pixels, relative to the anchor, whose centres lie inside the quad, for rows
    // [rowBegin, rowEnd) relative to the anchor: one a row, empty where the quad only touches a
    // row between pixel centres; one box in all when the quad is an upright rectangle.
    std::vector<pixman_box32_t> coverage(int rowBegin, int rowEnd) const;
    // The same into `boxes` (cleared first), so per-quad work can reuse one buffer.
    void coverage(int rowBegin, int rowEnd, std::vector<pixman_box32_t>& boxes) const;
    // The same in target pixels (moved by the anchor), inside `limit` and inside all of `cuts` (in
    // target pixels relative to the anchor, as the rows above; eight at most), as the first
    // `count` of `boxes` (a buffer that is only ever grown), with a box around them. Cuts bound
    // where texels can show: pixels close to them may be kept or left out.
    struct Within {
        size_t count = 0;
        pixman_box32_t extents{0, 0, 0, 0};  // the rows of the boxes; the columns the quad's pixels can reach
    };
    Within coverageWithin(const pixman_box32_t& limit, std::vector<pixman_box32_t>& boxes, std::span<const HalfPlane> cuts = {}) const;

private:
    // Rows [rowBegin, rowEnd) and columns [xLo, xHi) relative to the anchor; boxes moved by (dx, dy).
    Within spans(int rowBegin, int rowEnd, int xLo, int xHi, int dx, int dy, std::span<const HalfPlane> cuts,
                 std::vector<pixman_box32_t>& boxes) const;
};

// Maps quad space to texture pixels (origin top left) as the quad's source rectangle, flips and
// sheet rotation say.
Affine quadToTexture(const QuadCommand& quad);

}  // namespace stage
