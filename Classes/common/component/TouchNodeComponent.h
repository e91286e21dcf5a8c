#pragma once
// Reports the touches on its owner without moving it: began (only inside the owner), every move
// with the finger's world location, a rest of the finger after a small move, and the end inside
// the owner (with the location) or outside it (as a cancel).

#include "component/TouchComponent.h"

class TouchNodeComponent : public TouchComponent {
    DYN_DECLARE_CLASS(TouchNodeComponent)
public:
    static TouchNodeComponent* create();

    // World location where the touch began.
    virtual stage::Vec2 getLocationPoint() const { return _locationPoint; }
    virtual void setLocationPoint(const stage::Vec2& point) { _locationPoint = point; }
    // The resting timer: the finger still rests when no long step came since.
    virtual void checkTouchMove(float dt);

    // Inside the owner's rectangle.
    bool isCotain(stage::Touch* touch) override;
    bool touchBeganLis(stage::Touch* touch, stage::Event* event) override;
    void touchMoveLis(stage::Touch* touch, stage::Event* event) override;
    void touchEndLis(stage::Touch* touch, stage::Event* event) override;
    void touchCanceLis(stage::Touch* touch, stage::Event* event) override;

    TouchNodeComponent() = default;  // use create()

protected:
    static bool isLongStep(stage::Touch* touch);

    stage::Vec2 _locationPoint;
    bool _moving = false;
};
