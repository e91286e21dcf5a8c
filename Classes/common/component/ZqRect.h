#pragma once
// A rectangular drop area: the polygon of its four corners, counter-clockwise from the lower left.

#include "component/ZqPolygon.h"

class ZqRect : public ZqPolygon {
public:
    static ZqRect* create(const stage::Rect& rect);

    stage::Vec2 getMidPos() const { return _rect.getCenter(); }

    explicit ZqRect(const stage::Rect& rect);  // use create()

private:
    stage::Rect _rect;
};
