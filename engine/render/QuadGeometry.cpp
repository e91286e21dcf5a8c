#include "render/QuadGeometry.h"

#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

Affine Affine::inverse() const
{
    double det = determinant();
    if (det == 0)
        return {};
    double id = 1.0 / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

QuadPlacement QuadPlacement::make(const AffineTransform& designToPixels, const AffineTransform& transform, Size size)
{
    Affine m = Affine::from(designToPixels) * Affine::from(transform);
    double scale = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    auto snap = [scale](double& v) {
        if (std::fabs(v) <= scale * 1e-6)
            v = 0;
    };
    snap(m.a), snap(m.b), snap(m.c), snap(m.d);
    QuadPlacement p;
    p.anchorX = static_cast<int>(std::floor(std::clamp(m.tx, -1e9, 1e9)));
    p.anchorY = static_cast<int>(std::floor(std::clamp(m.ty, -1e9, 1e9)));
    m.tx -= p.anchorX;
    m.ty -= p.anchorY;
    p.toPixels = m;
    p.width = size.width;
    p.height = size.height;
    return p;
}

bool QuadPlacement::degenerate() const
{
    return !(width > 0 && height > 0) || toPixels.determinant() == 0 || !std::isfinite(toPixels.determinant());
}

namespace {
struct Corners {
    double x[4], y[4];
    double minX, maxX, minY, maxY;
};

Corners cornersOf(const QuadPlacement& p)
{
    Corners c;
    const double qx[4] = {0, p.width, p.width, 0}, qy[4] = {0, 0, p.height, p.height};
    for (int i = 0; i < 4; ++i) {
        c.x[i] = p.toPixels.mapX(qx[i], qy[i]);
        c.y[i] = p.toPixels.mapY(qx[i], qy[i]);
    }
    c.minX = std::min({c.x[0], c.x[1], c.x[2], c.x[3]});
    c.maxX = std::max({c.x[0], c.x[1], c.x[2], c.x[3]});
    c.minY = std::min({c.y[0], c.y[1], c.y[2], c.y[3]});
    c.maxY = std::max({c.y[0], c.y[1], c.y[2], c.y[3]});
    return c;
}

// First pixel whose centre is at or right of v (pixel i has its centre at i + 0.5).
int firstCentreAtOrAfter(double v)
{
    const double t = std::clamp(v - 0.5, -2e9, 2e9);
    const int truncated = static_cast<int>(t);  // a ceiling without a library call
    return truncated + (truncated < t);
}
}  // namespace

pixman_box32_t QuadPlacement::bounds() const
{
    Corners c = cornersOf(*this);
    auto clampInt = [](double v) { return static_cast<int32_t>(std::clamp(v, -2e9, 2e9)); };
    return {clampInt(std::floor(c.minX)) + anchorX, clampInt(std::floor(c.minY)) + anchorY,
            clampInt(std::ceil(c.maxX)) + anchorX, clampInt(std::ceil(c.maxY)) + anchorY};
}

std::vector<pixman_box32_t> QuadPlacement::coverage(int rowBegin, int rowEnd) const
{
    std::vector<pixman_box32_t> boxes;
    coverage(rowBegin, rowEnd, boxes);
    return boxes;
}

void QuadPlacement::coverage(int rowBegin, int rowEnd, std::vector<pixman_box32_t>& boxes) const
{
    boxes.clear();
    if (degenerate())
        return;
    Corners c = cornersOf(*this);
    rowBegin = std::max(rowBegin, firstCentreAtOrAfter(c.minY));
    rowEnd = std::min(rowEnd, firstCentreAtOrAfter(c.maxY));
    if (rowBegin >= rowEnd)
        return;
    const Affine& m = toPixels;
    if ((m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0)) {
        int x1 = firstCentreAtOrAfter(c.minX), x2 = firstCentreAtOrAfter(c.maxX);
        if (x1 < x2)
            boxes.push_back({x1, rowBegin, x2, rowEnd});
        return;
    }
    // A turned or skewed quad: each row's span lies right of the edges with the inside to their
    // right and left of the others (horizontal edges only bound the rows, done above).
    struct Line {
        double x0, y0, slope;  // x = x0 + (y - y0) × slope
        double at(double y) const { return x0 + (y - y0) * slope; }
    };
    Line lefts[2], rights[2];
    int leftCount = 0, rightCount = 0;
    const double centreX = (c.x[0] + c.x[2]) / 2, centreY = (c.y[0] + c.y[2]) / 2;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        if (c.y[i] == c.y[j])
            continue;
        Line line{c.x[i], c.y[i], (c.x[j] - c.x[i]) / (c.y[j] - c.y[i])};
        if (centreX > line.at(centreY))
            lefts[std::min(leftCount++, 1)] = line;
        else
            rights[std::min(rightCount++, 1)] = line;
    }
    if (leftCount == 0 || rightCount == 0)
        return;
    if (leftCount == 1)
        lefts[1] = lefts[0];
    if (rightCount == 1)
        rights[1] = rights[0];
    boxes.reserve(rowEnd - rowBegin);
    for (int row = rowBegin; row < rowEnd; ++row) {
        const double yc = row + 0.5;
        int x1 = firstCentreAtOrAfter(std::max(lefts[0].at(yc), lefts[1].at(yc)));
        int x2 = firstCentreAtOrAfter(std::min(rights[0].at(yc), rights[1].at(yc)));
        if (x1 < x2)
            boxes.push_back({x1, row, x2, row + 1});
    }
}

Affine quadToTexture(const QuadCommand& quad)
{
    // Normalised frame coordinates, s to the right and t downwards from the frame's top left.
    double w = quad.size.width, h = quad.size.height;
    double s0 = quad.flipX ? 1 : 0, ss = quad.flipX ? -1 / w : 1 / w;
    double t0 = quad.flipY ? 0 : 1, tt = quad.flipY ? 1 / h : -1 / h;
    const Rect& r = quad.sourceRect;
    double ox = r.origin.x, oy = r.origin.y, rw = r.size.width, rh = r.size.height;
    if (!quad.sourceRotated)  // u = ox + rw*s, v = oy + rh*t
        return {rw * ss, 0, 0, rh * tt, ox + rw * s0, oy + rh * t0};
    // Turned clockwise in the sheet: u = ox + rw*(1 - t), v = oy + rh*s.
    return {0, rh * ss, -rw * tt, 0, ox + rw * (1 - t0), oy + rh * s0};
}

}  // namespace stage
