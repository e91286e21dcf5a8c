#pragma once
// One finger on the screen, in design points.

#include "core/Math.h"
#include "core/Ref.h"

namespace stage {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Moves the finger: the old location becomes the previous one.
    void moveTo(const Vec2& location)
    {
        _previousLocation = _location;
        _location = location;
    }

private:
    Touch(int id, const Vec2& location) : _id(id), _location(location), _previousLocation(location), _startLocation(location) {}
    int _id;
    Vec2 _location, _previousLocation, _startLocation;
};

inline Touch* Touch::create(int id, const Vec2& location)
{
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

}  // namespace stage
