#pragma once
// The touch base of the components: one finger at a time through a one-by-one listener that
// swallows what it claims (unless told otherwise). It claims every touch; subclasses narrow
// isCotain and fill the handlers.

#include "component/ZqComponent.h"

#include "core/Math.h"

namespace stage {
class Event;
class Node;
class Touch;
}  // namespace stage

class TouchComponent : public ZqComponent {
    DYN_DECLARE_CLASS(TouchComponent)
public:
    static TouchComponent* create();

    virtual bool isCotain(stage::Touch* touch);
    // Returns whether the touch is claimed: isCotain for the base.
    virtual bool touchBeganLis(stage::Touch* touch, stage::Event* event);
    virtual void touchMoveLis(stage::Touch* touch, stage::Event* event);
    virtual void touchEndLis(stage::Touch* touch, stage::Event* event);
    virtual void touchCanceLis(stage::Touch* touch, stage::Event* event);

    stage::EventListenerTouchOneByOne* createLis() override;

    // Applied to the listener now if there is one, or when it is made.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    // Whether the world point lies in the node's rectangle (0, 0)-(content size); false for no node.
    static bool isPointInNode(stage::Node* node, const stage::Vec2& worldPoint);

    TouchComponent() = default;  // use create()

protected:
    // A step longer than this, in points, is a move; shorter ones leave the finger resting.
    static constexpr float kMoveStep = 4.0f;
    static constexpr float kRestDelay = 0.4f;

    // While the finger moves the resting timer is off; after a short step it is started, once,
    // and calls `onRest` after the delay.
    void watchRest(bool moving, const Timer& onRest);
    void stopRestTimer();

private:
    bool _swallowTouches = true;
};
