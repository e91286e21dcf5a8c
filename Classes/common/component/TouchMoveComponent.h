#pragma once
// Makes its owner draggable by one finger and judges it against drop areas (world polygons):
// spring back to the start when dropped outside them, stay inside them while moving, report the
// area under the piece, or just move. While dragged the owner is lifted to local z-order 500.
//
// Events: "ComponentTouchBegan"; "ComponentTouchMove" with the touch's step (a point);
// "ComponentTouchMoveALL" (inside-targets type, every move, with the step); "ComponentTouchMoveInRect"
// (track-target type, with the target index, an int); "ComponentTouchMoveStand" when the finger
// rests; "ComponentTouchEnd" (with the target index for spring-back and track-target types);
// "ComponentTouchCancle" (for the spring-back type once the piece is back).

#include "component/TouchComponent.h"
#include "component/ZqPolygon.h"

#include <optional>
#include <vector>

enum MoveComponentType : int {
    // Follows the finger by its steps; dropped outside every target it springs back to its start.
    MOVE_SPRING_BACK = 0,
    // Its anchor sits under the finger, but only where the check point (or check polygon) lies in
    // a target; elsewhere it does not move.
    MOVE_INSIDE_TARGETS = 1,
    // Its anchor sits under the finger; every move reports the target under the check point.
    MOVE_TRACK_TARGET = 2,
    // Follows the finger by its steps, no targets.
    MOVE_FREE = 3,
};

class TouchMoveComponent : public TouchComponent {
    DYN_DECLARE_CLASS(TouchMoveComponent)
public:
    static constexpr int kDragZOrder = 500;
    static constexpr int kSpringBackTag = 999;
    static constexpr float kSpringBackTime = 0.2f;

    static TouchMoveComponent* create();

    // Whether the owner is lifted to z-order 500 while dragged (default true).
    virtual bool getBrintTop() const { return _brintTop; }
    virtual void setBrintTop(bool bringToTop) { _brintTop = bringToTop; }
    virtual int getMoveType() const { return _moveType; }
    // One of MoveComponentType; other values are ignored.
    virtual void setMoveType(int type);
    // Points relative to the owner's centre in its own units, tested instead of the check point by
    // the inside-targets type: all of them must fit into one target.
    virtual ZqPolygon* getCheckPolygon() const { return _checkPolygon.get(); }
    virtual void setCheckPolygon(ZqPolygon* polygon) { _checkPolygon = polygon; }
    // The point of the owner tested against the targets, as fractions of its content size.
    virtual stage::Vec2 getCheckPoint() const { return _checkPoint; }
    virtual void setCheckPoint(const stage::Vec2& point) { _checkPoint = point; }
    // World location of the touch, at its start and at every move.
    virtual stage::Vec2 getLocationPoint() const { return _locationPoint; }
    virtual void setLocationPoint(const stage::Vec2& point) { _locationPoint = point; }
    // World position of the check point if the owner stood at `position` (in its parent's space).
    virtual stage::Vec2 getCheckPointInPoints(const stage::Vec2& position);
    // Flies back to the start position (when one is stored), then reports "ComponentTouchCancle".
    virtual void backToStart();
    // The resting timer: the finger still rests when no long step came since.
    virtual void checkTouchMove(float dt);
    // The end of the spring-back: back at the start and the old z-order.
    virtual void bakeToStartEnd(float dt);

    void setTargets(const std::vector<ZqPolygon*>& targets);
    void setTarget(ZqPolygon* target);
    // Out of range indices and polygons not in the list are ignored.
    void removeTargets(int index);
    void removeTargets(ZqPolygon* target);
    const std::vector<stage::RefPtr<ZqPolygon>>& getTargets() const { return _targets; }
    // Index of the first target, in list order, holding the world point; -1 for none.
    int getTargetIndex(const stage::Vec2& worldPoint) const;
    // Whether the check point, where the owner stands, lies in some target.
    bool checkInlimit();

    // Where the spring-back goes: the owner's position at its first drag unless set; (0, 0) while unknown.
    void setOrnagnalPos(const stage::Vec2& position) { _startPosition = position; }
    stage::Vec2 getOrnagnalPos() const { return _startPosition.value_or(stage::Vec2()); }
    // The owner's z-order before it was lifted; 0 when none is kept.
    int getOldZorder() const { return _oldZOrder.value_or(0); }
    bool isTouching() const { return _touching; }

    bool touchBeganLis(stage::Touch* touch, stage::Event* event) override;
    void touchMoveLis(stage::Touch* touch, stage::Event* event) override;
    void touchEndLis(stage::Touch* touch, stage::Event* event) override;
    void touchCanceLis(stage::Touch* touch, stage::Event* event) override;

    TouchMoveComponent() = default;  // use create()

private:
    void liftForDrag();
    void moveInsideTargets(stage::Touch* touch);
    int targetHoldingAll(const std::vector<stage::Vec2>& worldPoints) const;
    int targetUnderCheckPoint();
    void restoreZOrder();
    void putOnTop();

    bool _brintTop = true;
    MoveComponentType _moveType = MOVE_FREE;
    stage::RefPtr<ZqPolygon> _checkPolygon;
    stage::Vec2 _checkPoint{0.5f, 0.5f};
    stage::Vec2 _locationPoint;
    std::optional<int> _oldZOrder;
    std::optional<stage::Vec2> _startPosition;
    bool _touching = false;
    bool _moving = false;
    std::vector<stage::RefPtr<ZqPolygon>> _targets;
};
