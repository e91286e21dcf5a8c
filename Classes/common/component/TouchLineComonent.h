#pragma once
// A TouchNodeComponent whose moves report only the part of the finger's step along one line
// (in the owner's parent's space), for pieces pushed along a rail. Set a non-zero direction first;
// with none every move reports (0, 0).

#include "component/TouchNodeComponent.h"

class TouchLineComonent : public TouchNodeComponent {
    DYN_DECLARE_CLASS(TouchLineComonent)
public:
    static TouchLineComonent* create();

    virtual stage::Vec2 getDirection() const { return _direction; }
    virtual void setDirection(const stage::Vec2& direction) { _direction = direction; }

    void touchMoveLis(stage::Touch* touch, stage::Event* event) override;

    TouchLineComonent() = default;  // use create()

private:
    stage::Vec2 _direction;
};
