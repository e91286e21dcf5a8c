#pragma once
// Point-in-polygon tests for the drop areas of dragged pieces, and the conversions between a
// node's centre-relative points, its own space and the world.

#include "core/Math.h"

#include <vector>

namespace stage {
class Node;
}

class PolygonHelp {
public:
    // Even-odd rule with a vertical ray upwards, each edge half-open in x: of a rectangle, the left
    // and bottom edges are inside and the right and top edges outside, so areas that share an
    // edge never both hold a point of it.
    static bool isPointInPolygon(const stage::Vec2& point, const std::vector<stage::Vec2>& polygon);
    // Every point of `inner` is inside `outer` (true for no points).
    static bool isPolygonInPolygon(const std::vector<stage::Vec2>& inner, const std::vector<stage::Vec2>& outer);
    // Points relative to the node's centre, in world coordinates; empty for no node.
    static std::vector<stage::Vec2> convertoWordPoints(stage::Node* node, const std::vector<stage::Vec2>& points);
    // Points relative to the node's centre, in the node's own space; empty for no node.
    static std::vector<stage::Vec2> convertoNodePoints(stage::Node* node, const std::vector<stage::Vec2>& points);
};
