/*
 * Projects each step of the finger onto the set direction and reports the result, leaving the
 * owner where it is.
 */
#include "component/TouchLineComonent.h"

#include "input/Touch.h"
#include "scene/Node.h"

using stage::Vec2;

DYN_REGISTER_CLASS(TouchLineComonent);

TouchLineComonent* TouchLineComonent::create() { return stage::makeAutoreleased<TouchLineComonent>(); }

void TouchLineComonent::touchMoveLis(stage::Touch* touch, stage::Event*)
{
    const stage::Node* parent = getOwner() ? getOwner()->getParent() : nullptr;
    auto inParent = [parent](Vec2 world) { return parent ? parent->convertToNodeSpace(world) : world; };
    const Vec2 step = inParent(touch->getLocation()) - inParent(touch->getPreviousLocation());
    const float lengthSquared = _direction.lengthSquared();
    // Direction (1, 1) and step (4, 0) give 4 / 2 = 2, hence (2, 2); the length check avoids
    // dividing by zero.
    const Vec2 alongLine = lengthSquared > 0 ? _direction * (step.dot(_direction) / lengthSquared) : Vec2();
    _moving = isLongStep(touch);
    dispatcherEventWithData(ComponentTouchMove, alongLine);
}
