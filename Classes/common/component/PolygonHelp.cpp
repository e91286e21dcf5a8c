/*
 * Tests points against polygons by counting edge crossings, and shifts points measured from a
 * node's centre into node or world space. A polygon's last point joins its first, so the first
 * need not be repeated.
 */
#include "component/PolygonHelp.h"

#include "scene/Node.h"

#include <algorithm>

using stage::Vec2;

bool PolygonHelp::isPointInPolygon(const Vec2& point, const std::vector<Vec2>& polygon)
{
    bool inside = false;
    const size_t count = polygon.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % count];
        // Half-open in x, so a vertex on the ray is counted once and vertical edges never.
        const bool spansX = (a.x > point.x) != (b.x > point.x);
        // spansX is tested first, so b.x - a.x is never zero here. For the square (0,0), (4,0),
        // (4,4), (0,4) and the point (1,2), only the top edge lies above, so one flip gives
        // inside.
        if (spansX && point.y < a.y + (point.x - a.x) * (b.y - a.y) / (b.x - a.x))
            inside = !inside;
    }
    return inside;
}

bool PolygonHelp::isPolygonInPolygon(const std::vector<Vec2>& inner, const std::vector<Vec2>& outer)
{
    // Only the corners of inner are tested, and an empty inner gives true.
    return std::all_of(inner.begin(), inner.end(), [&](const Vec2& point) { return isPointInPolygon(point, outer); });
}

std::vector<Vec2> PolygonHelp::convertoWordPoints(stage::Node* node, const std::vector<Vec2>& points)
{
    std::vector<Vec2> world;
    if (!node)
        return world;
    for (const Vec2& point : convertoNodePoints(node, points))
        world.push_back(node->convertToWorldSpace(point));
    return world;
}

std::vector<Vec2> PolygonHelp::convertoNodePoints(stage::Node* node, const std::vector<Vec2>& points)
{
    std::vector<Vec2> local;
    if (!node)
        return local;
    // In a node of 100 by 60 the centre is (50,30), so the point (10,0) becomes (60,30).
    const Vec2 centre = Vec2(node->getContentSize()) * 0.5f;
    for (const Vec2& point : points)
        local.push_back(point + centre);
    return local;
}
