/*
 * Scrolls by moving one inner container, whose position is the only record of the scroll offset.
 * Touches, whether the view's own or heard through a child, pass through press, move and release
 * logic; a release ends in a fling or in settle, which springs back or finishes. One named timer
 * drives both kinds of motion and the clock that drag velocity is measured on, and _motion says
 * which step runs. Moves of the content after init go through moveContainerTo, which sends
 * SCROLLING, and a motion that comes to rest ends in finishMotion.
 */
#include "ui/ScrollView.h"

#include "time/Ease.h"
#include "time/FrameTime.h"

#include <algorithm>
#include <cmath>

namespace stage::ui {

namespace {

const std::string kMotionTimer = "stage.ui.ScrollView.motion";

// How far past the interval [low, high] a coordinate lies (negative below it).
float overshoot(float value, float low, float high)
{
    // For the interval [-100, 0], 20 gives 20, -120 gives -20 and -50 gives 0.
    if (value > high)
        return value - high;
    return value < low ? value - low : 0.0f;
}

// The coordinate after a drag of `delta`: with bounce, moves that take the content further past an
// edge count half; without, the content stops at the edges (but is never pulled in).
float dragged(float position, float delta, float low, float high, bool bounce)
{
    const float target = position + delta;
    // Widening the limits to the present position lets content that already lies outside stay
    // there or move back, but go no further out.
    if (!bounce)
        return std::clamp(target, std::min(low, position), std::max(high, position));
    // From 0 in [-100, 0] a drag of 10 lands on 5. The whole delta is halved even when the move
    // starts inside: from -4 the same drag gives 1, not 6.
    const bool furtherOut = std::fabs(overshoot(target, low, high)) > std::fabs(overshoot(position, low, high));
    return furtherOut ? position + delta / 2 : target;
}

}  // namespace

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

bool ScrollView::init()
{
    if (!Layout::init())
        return false;
    _innerContainer = Layout::create();
    // The overridden addChild forwards to the inner container, so the container itself has to be
    // attached as a protected child.
    addProtectedChild(_innerContainer, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// --- geometry ------------------------------------------------------------------------------------

void ScrollView::setInnerContainerSize(const Size& size)
{
    // Never smaller than the view, so the lowest resting position cannot rise above 0. The copy
    // also matters because onSizeChanged passes in a reference to the container's own size.
    const Size clamped{std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height)};
    const Vec2 old = _innerContainer->getPosition();
    const float oldTop = old.y + _innerContainer->getContentSize().height;
    _innerContainer->setContentSize(clamped);
    // Positions count from the lower-left corner, so the top is held by moving y. A container 300
    // high at y = -100 has its top at 200; grown to 500 it goes to y = -300, if the bounds allow.
    moveContainerTo(clampedContainerPosition({old.x, oldTop - clamped.height}));
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveContainerTo(position); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

Vec2 ScrollView::minContainerPosition() const
{
    const Size& inner = getInnerContainerSize();
    // A view 200 wide over 500 of content gives -300. The min with 0 keeps low <= high, which
    // std::clamp requires.
    return {std::min(0.0f, _contentSize.width - inner.width), std::min(0.0f, _contentSize.height - inner.height)};
}

Vec2 ScrollView::clampedContainerPosition(const Vec2& position) const
{
    const Vec2 low = minContainerPosition(), high = maxContainerPosition();
    return {std::clamp(position.x, low.x, high.x), std::clamp(position.y, low.y, high.y)};
}

Vec2 ScrollView::alongDirection(const Vec2& vector) const
{
    switch (_direction) {
    case Direction::VERTICAL: return {0, vector.y};
    case Direction::HORIZONTAL: return {vector.x, 0};
    case Direction::BOTH: return vector;
    case Direction::NONE: break;
    }
    return {};
}

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Applies the same size again, which grows the container if the view has outgrown it and
    // brings the position back within the new bounds.
    if (_innerContainer)
        setInnerContainerSize(getInnerContainerSize());
}

void ScrollView::moveContainerTo(const Vec2& position)
{
    // An unchanged position sends no event. Otherwise the event follows the move, so a listener
    // reads the new position.
    if (position == _innerContainer->getPosition())
        return;
    _innerContainer->setPosition(position);
    dispatchEvent(EventType::SCROLLING);
}

// --- percentages ---------------------------------------------------------------------------------

Vec2 ScrollView::containerPositionForPercent(const Vec2& percent) const
{
    const Vec2 low = minContainerPosition();
    // With low = -400 on both axes, 25 percent gives x = -100 but y = -300, since the vertical
    // scale starts at the top, where y is lowest. Percentages are not limited here: 150 gives x =
    // -600, outside the bounds.
    return {low.x * percent.x / 100, low.y * (1 - percent.y / 100)};
}

float ScrollView::getScrolledPercentHorizontal() const
{
    const float low = minContainerPosition().x;
    // Content no wider than the view has low = 0; it reports 0 rather than dividing by zero.
    return low < 0 ? getInnerContainerPosition().x / low * 100 : 0;
}

float ScrollView::getScrolledPercentVertical() const
{
    const float low = minContainerPosition().y;
    return low < 0 ? (1 - getInnerContainerPosition().y / low) * 100 : 0;
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated)
{
    startAutoScroll(containerPositionForPercent(percent), seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated)
{
    // The other axis is aimed at its present percentage, so it holds still, and any scroll it was
    // making ends there.
    scrollToPercentBothDirection({percent, getScrolledPercentVertical()}, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated)
{
    scrollToPercentBothDirection({getScrolledPercentHorizontal(), percent}, seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
void ScrollView::scrollToLeft(float seconds, bool attenuated) { scrollToPercentHorizontal(0, seconds, attenuated); }
void ScrollView::scrollToRight(float seconds, bool attenuated) { scrollToPercentHorizontal(100, seconds, attenuated); }

void ScrollView::jumpToPercentBothDirection(const Vec2& percent)
{
    // Without this the next tick would carry on the old motion and overwrite the jump. Unlike a
    // scroll-to of 0 seconds, a jump sends no SCROLLING_ENDED.
    stopAutoScroll();
    moveContainerTo(containerPositionForPercent(percent));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    jumpToPercentBothDirection({percent, getScrolledPercentVertical()});
}

void ScrollView::jumpToPercentVertical(float percent)
{
    jumpToPercentBothDirection({getScrolledPercentHorizontal(), percent});
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

// --- content -------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    _innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    // Content lives in the inner container; the view's own nodes are left to Layout.
    if (child && child->getParent() == _innerContainer)
        _innerContainer->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }

// --- touches -------------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    if (_trackedThroughChild && touch == _trackedTouch)
        return false;  // a widget inside already reports this touch
    const bool taken = Layout::onTouchBegan(touch, event);
    if (taken)
        handlePressLogic(touch);
    return taken;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    if (touch == _trackedTouch)
        handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    if (touch == _trackedTouch)
        handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    if (touch == _trackedTouch)
        handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    if (!isTouchEnabled() || !isVisibleInHierarchy() || !isEnabledInHierarchy()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    if (type == TouchEventType::BEGAN) {
        handlePressLogic(touch);
        // Set after handlePressLogic, which resets it. It makes onTouchBegan refuse the same touch
        // if that arrives here as well.
        _trackedThroughChild = true;
        return;
    }
    if (touch != _trackedTouch)
        return;
    if (type == TouchEventType::MOVED) {
        if (!_childYielded) {
            // Only travel along the scroll direction counts: in a vertical view a finger moved 30
            // points sideways leaves the drag with the child.
            if (alongDirection(touch->getLocation() - touch->getStartLocation()).length() <= kChildFocusCancelDistance)
                return;
            _childYielded = true;
            sender->yieldTouchToParent();
        }
        // Uses only the latest step of the finger, so the content does not leap by the distance
        // travelled before the takeover.
        handleMoveLogic(touch);
    } else {
        // Runs even if the child never yielded: the press stopped any motion, so a tap during a
        // bounce needs settle to bring the content back inside.
        handleReleaseLogic(touch);
    }
}

void ScrollView::handlePressLogic(Touch* touch)
{
    stopAutoScroll();
    _trackedTouch = touch;
    _trackedThroughChild = false;
    _childYielded = false;
    _velocity.reset();
    // The clock has to run during the drag, even with no motion, because the velocity is measured
    // against it.
    ensureMotionTimer();
}

void ScrollView::handleMoveLogic(Touch* touch)
{
    // Both points are converted to node space, so the content keeps up with the finger when the
    // view is scaled.
    const Vec2 delta =
        alongDirection(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    if (delta == Vec2{})
        return;
    const Vec2 position = getInnerContainerPosition();
    const Vec2 low = minContainerPosition(), high = maxContainerPosition();
    moveContainerTo({dragged(position.x, delta.x, low.x, high.x, _bounceEnabled),
                     dragged(position.y, delta.y, low.y, high.y, _bounceEnabled)});
    // Records the finger's own step, not the halved or stopped step of the content.
    _velocity.addMove(_clock, delta);
}

Vec2 ScrollView::endDrag()
{
    _trackedTouch = nullptr;
    _trackedThroughChild = false;
    return _velocity.velocityAt(_clock);
}

void ScrollView::handleReleaseLogic(Touch*)
{
    Vec2 velocity = endDrag();
    // Shortens the vector and keeps its direction: 8000 points per second becomes 5000 the same
    // way.
    if (velocity.length() > kMaxFlingSpeed)
        velocity = velocity.getNormalized() * kMaxFlingSpeed;
    if (_inertiaEnabled && velocity.length() > kMinFlingSpeed) {
        _flingVelocity = velocity;
        _motion = Motion::FLING;
        ensureMotionTimer();
        return;
    }
    settle();
}

// --- motion --------------------------------------------------------------------------------------

void ScrollView::ensureMotionTimer()
{
    if (!isScheduled(kMotionTimer))
        schedule([this](float dt) { tick(dt); }, kMotionTimer);
}

void ScrollView::tick(float dt)
{
    _clock += dt;
    if (_motion == Motion::FLING)
        stepFling(dt);
    else if (_motion == Motion::AUTO_SCROLL)
        stepAutoScroll(dt);
    // Read again after the step, which may have started a bounce or, through a listener, a new
    // scroll. A held touch keeps the timer alive for its clock.
    if (_motion == Motion::NONE && !_trackedTouch)
        unschedule(kMotionTimer);
}

void ScrollView::stepFling(float dt)
{
    const Vec2 position = getInnerContainerPosition();
    const Vec2 low = minContainerPosition(), high = maxContainerPosition();
    Vec2 next = position + _flingVelocity * dt;
    auto limitAxis = [&](float& coordinate, float& speed, float from, float lo, float hi) {
        if (overshoot(coordinate, lo, hi) == 0)
            return;
        if (_bounceEnabled) {
            // Raising the yearly-style share to dt is what makes the slowing independent of frame
            // rate. At 1/60 s the factor is about 0.79, and the general decay below multiplies it
            // by about 0.94 more.
            speed *= std::pow(kOutOfBoundsDecayPerSecond, dt);
        } else {
            coordinate = std::clamp(coordinate, std::min(lo, from), std::max(hi, from));
            // Stops this axis only; the other one flings on.
            speed = 0;
        }
    };
    limitAxis(next.x, _flingVelocity.x, position.x, low.x, high.x);
    limitAxis(next.y, _flingVelocity.y, position.y, low.y, high.y);
    _flingVelocity *= std::pow(kFlingDecayPerSecond, dt);
    moveContainerTo(next);
    if (_flingVelocity.length() < kMinFlingSpeed) {
        // Reset before settle, which may set AUTO_SCROLL for the bounce; the other order would
        // cancel it.
        _motion = Motion::NONE;
        settle();
    }
}

void ScrollView::settle()
{
    const Vec2 position = getInnerContainerPosition();
    // With bounce off, content placed outside the bounds stays there and the motion simply ends.
    if (_bounceEnabled && !(clampedContainerPosition(position) == position))
        startBounceBack();
    else
        finishMotion();
}

void ScrollView::startBounceBack()
{
    const Vec2 position = getInnerContainerPosition();
    const Vec2 low = minContainerPosition(), high = maxContainerPosition();
    // The content hangs past the edge it is pulled back to.
    if (position.x > high.x)
        dispatchEvent(EventType::BOUNCE_LEFT);
    if (position.x < low.x)
        dispatchEvent(EventType::BOUNCE_RIGHT);
    if (position.y < low.y)
        dispatchEvent(EventType::BOUNCE_TOP);
    if (position.y > high.y)
        dispatchEvent(EventType::BOUNCE_BOTTOM);
    // Content past a corner has sent two bounce events by now, but one scroll brings both axes
    // back.
    startAutoScroll(clampedContainerPosition(position), kBounceBackDuration, true);
}

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated)
{
    // Finishes inside the call: listeners hear SCROLLING, if the content moved, and
    // SCROLLING_ENDED before it returns.
    if (seconds <= 0) {
        stopAutoScroll();
        moveContainerTo(target);
        finishMotion();
        return;
    }
    // Starts from where the content is now, so a new scroll can replace a running one without a
    // jump. The replaced one sends no SCROLLING_ENDED.
    _autoScroll = {getInnerContainerPosition(), target, seconds, 0, attenuated};
    _motion = Motion::AUTO_SCROLL;
    ensureMotionTimer();
}

void ScrollView::stepAutoScroll(float dt)
{
    _autoScroll.elapsed += dt;
    const bool done = hasReached(_autoScroll.elapsed, _autoScroll.duration);
    const float progress = done ? 1.0f : progressAt(_autoScroll.elapsed, _autoScroll.duration);
    const float eased = _autoScroll.attenuated ? ease::cubicOut(progress) : progress;
    // Lands on the exact target at the end, free of rounding. With cubic easing, half the time
    // covers 1 - 0.5^3 = 87.5% of the way.
    moveContainerTo(done ? _autoScroll.target : _autoScroll.start.lerp(_autoScroll.target, eased));
    if (done) {
        // Set before finishMotion, so a listener can start the next scroll from there.
        _motion = Motion::NONE;
        finishMotion();
    }
}

// Only clears the state and sends no event; the timer removes itself on its next tick unless a
// touch is held.
void ScrollView::stopAutoScroll() { _motion = Motion::NONE; }

// _motion stays set if the callbacks are unscheduled from outside, so the timer is checked too.
bool ScrollView::isAutoScrolling() const { return _motion != Motion::NONE && isScheduled(kMotionTimer); }

void ScrollView::finishMotion()
{
    // The listener hears the end before the subclass hook runs, so a page view reports TURNING
    // after SCROLLING_ENDED.
    dispatchEvent(EventType::SCROLLING_ENDED);
    onScrollingEnded();
}

void ScrollView::onScrollingEnded() {}

void ScrollView::dispatchEvent(EventType type)
{
    // Calls a copy, so the callback may replace or remove the listener while it runs.
    if (EventCallback callback = _eventCallback)
        callback(this, type);
}

}  // namespace stage::ui
