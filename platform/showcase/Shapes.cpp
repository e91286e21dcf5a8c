/*
 * Builds each shape as a distance function plus a rectangle around it. The basic shapes compute
 * their distance directly, an arc becomes a stroke through sampled points, and the combining
 * functions wrap the distance functions of the shapes they take over. The functions own copies of
 * their inputs, so a shape outlives the call that made it.
 */
#include "showcase/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace festoria::showcase {

using stage::Rect;
using stage::Vec2;

namespace {

Rect boundsOf(const std::vector<Vec2>& points, float margin)
{
    // Starts inside out, so the first point sets all four sides.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vec2 p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

Rect grownRect(const Rect& r, float amount)
{
    return {r.origin.x - amount, r.origin.y - amount, r.size.width + 2 * amount, r.size.height + 2 * amount};
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const float lengthSquared = ab.lengthSquared();
    // Clamping keeps the nearest point between the ends. A segment of zero length would divide by
    // zero, so it counts as the point a.
    const float t = lengthSquared > 0 ? std::clamp((p - a).dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return p.distance(a + ab * t);
}

}  // namespace

Shape circle(Vec2 centre, float radius)
{
    return {[=](Vec2 p) { return p.distance(centre) - radius; },
            {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}};
}

Shape ellipse(Vec2 centre, float radiusX, float radiusY)
{
    // Distance estimate that is exact on the axes and close near the edge, which is all the
    // anti-aliasing and outlines need.
    return {[=](Vec2 p) {
                const Vec2 d = p - centre;
                // With radii 10 and 5, the point 12 to the right of the centre gives k0 = 1.2 and
                // k1 = 0.12, so 1.2 * 0.2 / 0.12 = 2, the true distance.
                const float k0 = Vec2{d.x / radiusX, d.y / radiusY}.length();
                const float k1 = Vec2{d.x / (radiusX * radiusX), d.y / (radiusY * radiusY)}.length();
                // At the centre the formula would be 0 / 0; the nearest edge is the smaller radius
                // away.
                if (k1 == 0)
                    return -std::min(radiusX, radiusY);
                return k0 * (k0 - 1.0f) / k1;
            },
            {centre.x - radiusX, centre.y - radiusY, 2 * radiusX, 2 * radiusY}};
}

Shape ring(Vec2 centre, float radius, float thickness)
{
    const float outer = radius + thickness * 0.5f;
    return {[=](Vec2 p) { return std::fabs(p.distance(centre) - radius) - thickness * 0.5f; },
            {centre.x - outer, centre.y - outer, 2 * outer, 2 * outer}};
}

Shape polygon(std::vector<Vec2> corners)
{
    // Taken before the corners are moved into the function below.
    const Rect bounds = boundsOf(corners, 0);
    return {[corners = std::move(corners)](Vec2 p) {
                float nearest = std::numeric_limits<float>::max();
                bool inside = false;
                for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                    const Vec2 a = corners[j], b = corners[i];
                    nearest = std::min(nearest, distanceToSegment(p, a, b));
                    // Each edge that crosses the point's height to its right flips inside, so an
                    // odd count means inside for either winding. A horizontal edge fails the first
                    // test, which also keeps the division from meeting zero.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
                        inside = !inside;
                }
                return inside ? -nearest : nearest;
            },
            bounds};
}

Shape stroke(std::vector<Vec2> points, float width)
{
    const float half = width * 0.5f;
    const Rect bounds = boundsOf(points, half);
    return {[points = std::move(points), half](Vec2 p) {
                float nearest = points.empty() ? std::numeric_limits<float>::max() : p.distance(points[0]);
                for (size_t i = 1; i < points.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(p, points[i - 1], points[i]));
                return nearest - half;
            },
            bounds};
}

Shape arc(Vec2 centre, float radius, float fromRadians, float toRadians, float width)
{
    // One step for about two pixels of arc, and at least eight: a quarter turn at radius 40 is
    // about 63 pixels long and gets 31 steps.
    const int steps = std::max(8, int(std::fabs(toRadians - fromRadians) * radius / 2));
    std::vector<Vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float angle = fromRadians + (toRadians - fromRadians) * float(i) / steps;
        points.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
    return stroke(std::move(points), width);
}

Shape grown(Shape shape, float amount)
{
    // Shrinking keeps the old bounds, which are allowed to be loose.
    return {[inner = std::move(shape.distance), amount](Vec2 p) { return inner(p) - amount; },
            grownRect(shape.bounds, std::max(amount, 0.0f))};
}

Shape uniteSmoothly(Shape a, Shape b, float blend)
{
    return {[da = std::move(a.distance), db = std::move(b.distance), blend](Vec2 p) {
                const float x = da(p), y = db(p);
                // Needs a blend above zero. h is 1 where both shapes are equally far and 0 once
                // the distances differ by blend or more. With blend 4, a point 1 pixel outside
                // both gets 1 - 4 * 0.25 = 0 and so lies on the joined edge.
                const float h = std::max(blend - std::fabs(x - y), 0.0f) / blend;
                return std::min(x, y) - h * h * blend * 0.25f;
            },
            a.bounds.unionWithRect(b.bounds)};
}

}  // namespace festoria::showcase
