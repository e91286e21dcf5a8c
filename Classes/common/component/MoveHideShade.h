#pragma once
// A drag component that shows the piece's "moving" picture while it is dragged: on every move the
// owner's own picture goes transparent and its child "moving" opaque; when the drag is cancelled
// (for a spring-back piece: once it is back) the owner shows again and "moving" hides. An owner
// with a child "noshade" hides its own picture the same way and fades back in.

#include "component/TouchMoveComponent.h"

class MoveHideShade : public TouchMoveComponent {
    DYN_DECLARE_CLASS(MoveHideShade)
public:
    static constexpr const char* kMovingChild = "moving";
    static constexpr const char* kNoShadeChild = "noshade";
    static constexpr float kFadeInTime = 0.15f;

    static MoveHideShade* create();
    bool init() override;

    MoveHideShade() = default;  // use create()

private:
    void showMoving();
    void showResting();
};
