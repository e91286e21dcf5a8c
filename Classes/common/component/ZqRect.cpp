/*
 * Passes a rectangle's corners to the polygon base for hit tests and keeps the rectangle itself
 * for its centre.
 */
#include "component/ZqRect.h"

using stage::Vec2;

ZqRect* ZqRect::create(const stage::Rect& rect) { return stage::makeAutoreleased<ZqRect>(rect); }

ZqRect::ZqRect(const stage::Rect& rect)
    : ZqPolygon({rect.origin, {rect.getMaxX(), rect.getMinY()}, {rect.getMaxX(), rect.getMaxY()}, {rect.getMinX(), rect.getMaxY()}}),
      _rect(rect)
{
}
