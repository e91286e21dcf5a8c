/*
 * Translates one touch into began, move, stand, end and cancel events for the owner's rectangle.
 * isCotain decides both whether the touch is claimed and whether lifting the finger counts as an
 * end or a cancel, while _moving carries the verdict on the latest step to the resting timer's
 * check.
 */
#include "component/TouchNodeComponent.h"

#include "input/Touch.h"

DYN_REGISTER_CLASS(TouchNodeComponent);

TouchNodeComponent* TouchNodeComponent::create() { return stage::makeAutoreleased<TouchNodeComponent>(); }

bool TouchNodeComponent::isCotain(stage::Touch* touch) { return isPointInNode(getOwner(), touch->getLocation()); }

bool TouchNodeComponent::touchBeganLis(stage::Touch* touch, stage::Event*)
{
    if (!isCotain(touch))
        return false;
    _locationPoint = touch->getLocation();
    dispatcherEvent(ComponentTouchBegan);
    return true;
}

void TouchNodeComponent::touchMoveLis(stage::Touch* touch, stage::Event*)
{
    _moving = isLongStep(touch);
    dispatcherEventWithData(ComponentTouchMove, touch->getLocation());
    watchRest(_moving, [this](float dt) { checkTouchMove(dt); });
}

void TouchNodeComponent::checkTouchMove(float)
{
    if (!_moving)
        dispatcherEvent(ComponentTouchMoveStand);
}

void TouchNodeComponent::touchEndLis(stage::Touch* touch, stage::Event*)
{
    // A finger lifted does not rest on the piece any more.
    stopRestTimer();
    if (isCotain(touch))
        dispatcherEventWithData(ComponentTouchEnd, touch->getLocation());
    else
        dispatcherEvent(ComponentTouchCancle);
}

void TouchNodeComponent::touchCanceLis(stage::Touch*, stage::Event*)
{
    stopRestTimer();
    dispatcherEvent(ComponentTouchCancle);
}

// A delta of (3, 2) is about 3.6 long and counts as resting, (3, 3) at about 4.2 as a move.
bool TouchNodeComponent::isLongStep(stage::Touch* touch) { return touch->getDelta().length() > kMoveStep; }
