/*
 * Turns the four callbacks of a one-by-one touch listener into virtual calls, so a subclass
 * overrides just the handlers it needs. The base accepts the touch and does nothing with what
 * follows. It also runs a single resting timer under one key, which subclasses feed from their
 * move handlers and stop when the touch is over.
 */
#include "component/TouchComponent.h"

#include "NodeHelper.h"

#include "input/EventListenerTouch.h"

namespace {
const char* const kRestTimer = "checkTouchMove";
}

DYN_REGISTER_CLASS(TouchComponent);

TouchComponent* TouchComponent::create() { return stage::makeAutoreleased<TouchComponent>(); }

stage::EventListenerTouchOneByOne* TouchComponent::createLis()
{
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(_swallowTouches);
    // A handler may drop the last reference to this component (a callback removes it from its
    // owner, or the owner from the scene), so each keeps it alive until it returns.
    listener->onTouchBegan = [this](stage::Touch* touch, stage::Event* event) {
        const stage::RefPtr<ZqComponent> self(this);
        return touchBeganLis(touch, event);
    };
    listener->onTouchMoved = [this](stage::Touch* touch, stage::Event* event) {
        const stage::RefPtr<ZqComponent> self(this);
        touchMoveLis(touch, event);
    };
    listener->onTouchEnded = [this](stage::Touch* touch, stage::Event* event) {
        const stage::RefPtr<ZqComponent> self(this);
        touchEndLis(touch, event);
    };
    listener->onTouchCancelled = [this](stage::Touch* touch, stage::Event* event) {
        const stage::RefPtr<ZqComponent> self(this);
        touchCanceLis(touch, event);
    };
    return listener;
}

void TouchComponent::setSwallowTouches(bool swallow)
{
    // The flag is kept as well as passed on, because createLis reads it when the listener is made
    // later.
    _swallowTouches = swallow;
    if (getTouchListener())
        getTouchListener()->setSwallowTouches(swallow);
}

bool TouchComponent::isCotain(stage::Touch*) { return true; }

bool TouchComponent::touchBeganLis(stage::Touch* touch, stage::Event*) { return isCotain(touch); }

void TouchComponent::touchMoveLis(stage::Touch*, stage::Event*) {}

void TouchComponent::touchEndLis(stage::Touch*, stage::Event*) {}

void TouchComponent::touchCanceLis(stage::Touch*, stage::Event*) {}

void TouchComponent::watchRest(bool moving, const Timer& onRest)
{
    // A pending timer is not restarted: short steps at 0.0 s and 0.3 s still give the call at 0.4
    // s, while a long step at 0.2 s cancels it until the next short one.
    if (moving)
        stopRestTimer();
    else if (!isSchedule(kRestTimer))
        scheduleOnce(onRest, kRestTimer, kRestDelay);
}

void TouchComponent::stopRestTimer() { unSchedule(kRestTimer); }

bool TouchComponent::isPointInNode(stage::Node* node, const stage::Vec2& worldPoint)
{
    return NodeHelper::isPointInNode(node, worldPoint);
}
