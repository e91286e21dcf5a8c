#pragma once
// A clipped view onto a larger inner container that the finger drags.
//
// The view is the scroll view's content rectangle; the inner container (at least the view's size)
// holds the content, and every addChild of the scroll view goes to it. Its position is the
// content's offset: (0, 0) shows the container's lower-left corner, so the content rests between
// (view - inner size) and (0, 0) on each axis. Percentages run from the left (0) to the right (100)
// and from the top (0) to the bottom (100).
//
// Dragging moves the content along the scroll direction. A release flings it on with the
// velocity of the last moves, decaying every frame; with bounce on, content dragged or flung past
// an edge follows at half speed (dragged) or slows hard (flung) and springs back inside after the
// release; with bounce off it stops at the edges. Scroll-to moves take the given time on the frame
// clock, eased out (cubic) when attenuated. Motion runs on a per-frame timer of the scroll view
// itself, so unscheduling its callbacks stops it.
//
// Touches: the hooks onTouchBegan / Moved / Ended / Cancelled scroll (the press, drag and release
// logic) and a subclass decides whether to take a touch by what its onTouchBegan returns. Drags
// that begin on a widget inside are heard through interceptTouchEvent: once the finger has
// travelled kChildFocusCancelDistance along the scroll direction the scroll view takes the drag
// over and the widget's release becomes CANCELED.
//
// getChildren() lists the scroll view's own nodes (background, inner container); the content is
// getInnerContainer()->getChildren().

#include "core/RefPtr.h"
#include "input/Touch.h"
#include "ui/DragVelocity.h"
#include "ui/Layout.h"

#include <functional>
#include <string>

namespace stage::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT, SCROLLING_ENDED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kChildFocusCancelDistance = 10;  // points
    static constexpr float kMinFlingSpeed = 10;             // points per second; slower stops
    static constexpr float kMaxFlingSpeed = 5000;
    static constexpr float kFlingDecayPerSecond = 0.02f;        // share of the speed left after a second
    static constexpr float kOutOfBoundsDecayPerSecond = 1e-6f;  // the same past an edge
    static constexpr float kBounceBackDuration = 0.3f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    Layout* getInnerContainer() const { return _innerContainer; }
    // At least the view's size. The top of the content stays where it was, within the bounds.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Not limited to the bounds (an entrance may start the content off to one side).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // --- moves by program ----------------------------------------------------------------------
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // Ends a fling, a bounce or a scroll-to where the content is now.
    void stopAutoScroll();

    bool isDragging() const { return _trackedTouch != nullptr; }
    // A fling, a bounce or a scroll-to is under way (its timer still runs).
    bool isAutoScrolling() const;
    float getScrolledPercentHorizontal() const;
    float getScrolledPercentVertical() const;

    // An empty callback removes the old one.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    // --- content -------------------------------------------------------------------------------
    using Layout::addChild;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // --- touches -------------------------------------------------------------------------------
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    ScrollView() = default;  // use create()

protected:
    // The scrolling, for the scroll view's own touches and those of widgets inside it.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // The drag is over: forgets the touch and gives the velocity of its last moves. A subclass that
    // drops its content mid-drag calls it too.
    Vec2 endDrag();
    // After a release without a fling: back inside the bounds (with bounce on), or done.
    void settle();
    // Moves the content to `target` over `seconds` (eased out when attenuated); 0 s jumps.
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    // A motion came to rest after a release, a fling, a bounce or a scroll-to.
    virtual void onScrollingEnded();

    // The container positions where the content rests inside the view.
    Vec2 minContainerPosition() const;
    Vec2 maxContainerPosition() const { return {0, 0}; }
    Vec2 clampedContainerPosition(const Vec2& position) const;
    // Keeps only the components the direction allows.
    Vec2 alongDirection(const Vec2& vector) const;
    void dispatchEvent(EventType type);
    void onSizeChanged() override;

private:
    enum class Motion { NONE, FLING, AUTO_SCROLL };
    struct AutoScroll {
        Vec2 start, target;
        double duration = 0, elapsed = 0;
        bool attenuated = false;
    };

    void moveContainerTo(const Vec2& position);
    Vec2 containerPositionForPercent(const Vec2& percent) const;
    void tick(float dt);
    void stepFling(float dt);
    void stepAutoScroll(float dt);
    void startBounceBack();
    void finishMotion();
    void ensureMotionTimer();

    Layout* _innerContainer = nullptr;  // a child of the scroll view
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;

    RefPtr<Touch> _trackedTouch;       // the touch that drags, if any
    bool _trackedThroughChild = false;  // heard through interceptTouchEvent
    bool _childYielded = false;         // the child has let the drag go
    double _clock = 0;                  // advances while the motion timer runs
    DragVelocity _velocity;

    Motion _motion = Motion::NONE;
    Vec2 _flingVelocity;
    AutoScroll _autoScroll;
    EventCallback _eventCallback;
};

}  // namespace stage::ui
