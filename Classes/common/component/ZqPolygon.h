#pragma once
// A drop area: a polygon in world coordinates. A polygon without points holds every point, so
// "anywhere" is a target too.

#include "core/Math.h"
#include "core/Ref.h"

#include <vector>

class ZqPolygon : public stage::Ref {
public:
    static ZqPolygon* create(const std::vector<stage::Vec2>& points);

    bool containsPoint(const stage::Vec2& point) const;
    const std::vector<stage::Vec2>& getPolygonPoits() const { return _points; }

    explicit ZqPolygon(std::vector<stage::Vec2> points) : _points(std::move(points)) {}  // use create()

protected:
    std::vector<stage::Vec2> _points;
};
