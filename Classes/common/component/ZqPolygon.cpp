/*
 * Tests points against a stored polygon, answering for an empty point list before PolygonHelp is
 * asked.
 */
#include "component/ZqPolygon.h"

#include "component/PolygonHelp.h"

ZqPolygon* ZqPolygon::create(const std::vector<stage::Vec2>& points) { return stage::makeAutoreleased<ZqPolygon>(points); }

bool ZqPolygon::containsPoint(const stage::Vec2& point) const
{
    return _points.empty() || PolygonHelp::isPointInPolygon(point, _points);
}
