/*
 * Swaps a dragged piece's picture by opacity, driven by two subscriptions to the component's own
 * events. init() adds them after the base class is set up; showMoving() then runs on each move and
 * showResting() on a cancel. Both look up the owner's children every time, so these may change
 * between events.
 */
#include "component/MoveHideShade.h"

#include "scene/Node.h"
#include "time/Actions.h"

DYN_REGISTER_CLASS(MoveHideShade);

MoveHideShade* MoveHideShade::create() { return stage::makeAutoreleased<MoveHideShade>(); }

bool MoveHideShade::init()
{
    if (!TouchMoveComponent::init())
        return false;
    addListners(ComponentTouchMove, [this](ZqComponent*, OperateListner*) { showMoving(); });
    addListners(ComponentTouchCancle, [this](ZqComponent*, OperateListner*) { showResting(); });
    return true;
}

void MoveHideShade::showMoving()
{
    stage::Node* owner = getOwner();
    if (!owner)
        return;
    stage::Node* moving = owner->getChildByName(kMovingChild);
    // An owner with neither child keeps its picture throughout the drag.
    if (!moving && !owner->getChildByName(kNoShadeChild))
        return;
    // Without the cascade the owner's own picture goes and its children stay.
    owner->setCascadeOpacityEnabled(false);
    owner->setOpacity(0);
    if (moving)
        moving->setOpacity(255);
}

void MoveHideShade::showResting()
{
    stage::Node* owner = getOwner();
    if (!owner)
        return;
    if (owner->getChildByName(kNoShadeChild)) {
        owner->setCascadeOpacityEnabled(false);
        // With "noshade" alone, the owner fades from the 0 set by showMoving() to 255 in 0.15 s;
        // the "moving" swap below is immediate.
        owner->runAction(stage::FadeTo::create(kFadeInTime, 255));
    }
    if (stage::Node* moving = owner->getChildByName(kMovingChild)) {
        moving->setOpacity(0);
        owner->setOpacity(255);
    }
}
