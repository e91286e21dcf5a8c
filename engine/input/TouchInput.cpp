/*
 * Turns finger reports into touch events, with _touches as the record of which fingers are being
 * heard. begin() adds to that table, move() updates it, and finish() and cancelAll() take entries
 * out before listeners are told. The paths meet in dispatch(), which sends one event for the whole
 * batch and none for an empty one.
 */
#include "input/TouchInput.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"

namespace stage {

TouchInput::TouchInput(EventDispatcher* dispatcher) : _dispatcher(dispatcher) {}

TouchInput::~TouchInput() = default;

void TouchInput::begin(const std::vector<TouchPoint>& points)
{
    for (const TouchPoint& point : points) {
        // Stale touches go before new ones are made, so with multi-touch off a finger reported
        // down twice finds its own slot free again. Passing the touch's own location keeps
        // finish() from moving it.
        if (auto stale = _touches.find(point.id); stale != _touches.end())
            cancel(point.id, stale->second->getLocation());
    }
    std::vector<RefPtr<Touch>> began;
    // With multi-touch off and fingers 1 and 2 in one call, finger 1 fills the table and finger 2
    // is skipped.
    for (const TouchPoint& point : points) {
        // An ignored finger is never in the table, so its moves and its end are dropped too.
        if (!_multipleTouchEnabled && !_touches.empty())
            continue;
        Touch* touch = Touch::create(point.id, point.location);
        _touches[point.id] = touch;
        began.emplace_back(touch);
    }
    dispatch(EventTouch::EventCode::BEGAN, began);
}

void TouchInput::move(const std::vector<TouchPoint>& points)
{
    std::vector<RefPtr<Touch>> moved;
    for (const TouchPoint& point : points) {
        auto it = _touches.find(point.id);
        if (it == _touches.end() || it->second->getLocation() == point.location)
            continue;
        it->second->moveTo(point.location);
        moved.push_back(it->second);
    }
    dispatch(EventTouch::EventCode::MOVED, moved);
}

void TouchInput::end(const std::vector<TouchPoint>& points) { finish(EventTouch::EventCode::ENDED, points); }

void TouchInput::cancel(const std::vector<TouchPoint>& points) { finish(EventTouch::EventCode::CANCELLED, points); }

void TouchInput::finish(EventTouch::EventCode code, const std::vector<TouchPoint>& points)
{
    std::vector<RefPtr<Touch>> finished;
    for (const TouchPoint& point : points) {
        auto it = _touches.find(point.id);
        if (it == _touches.end())
            continue;
        // An unconditional moveTo() would wipe the last delta: a touch moved from x 0 to 5 and
        // lifted at 5 still reports a delta of 5.
        if (it->second->getLocation() != point.location)
            it->second->moveTo(point.location);
        // Gone from the table before listeners hear of it, so a listener that cancels
        // everything does not end this finger twice.
        finished.push_back(std::move(it->second));
        _touches.erase(it);
    }
    dispatch(code, finished);
}

void TouchInput::cancelAll()
{
    std::vector<RefPtr<Touch>> cancelled;
    for (auto& [id, touch] : _touches)
        cancelled.push_back(std::move(touch));
    // Emptied before dispatching, so a touch that a listener begins during the cancel event stays
    // in the table.
    _touches.clear();
    dispatch(EventTouch::EventCode::CANCELLED, cancelled);
}

void TouchInput::dispatch(EventTouch::EventCode code, const std::vector<RefPtr<Touch>>& touches)
{
    if (touches.empty())
        return;
    EventDispatcher* dispatcher = _dispatcher ? _dispatcher.get() : Director::getInstance()->getEventDispatcher();
    // The event carries bare pointers; the caller's RefPtr vector keeps the touches alive until
    // dispatchEvent() returns, even if a listener empties the table.
    EventTouch event(code, std::vector<Touch*>(touches.begin(), touches.end()));
    dispatcher->dispatchEvent(&event);
}

}  // namespace stage
