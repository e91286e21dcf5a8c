#pragma once
// The bridge from the shell's fingers to touch events. It keeps one Touch per finger that is down
// and dispatches began, moved, ended and cancelled events for them. Locations are design points
// (the view converts pixels first). With multi-touch off (the default) only one finger at a time
// is heard: a finger that goes down while another is down is ignored until it is lifted.

#include "core/Math.h"
#include "core/RefPtr.h"
#include "input/EventTouch.h"
#include "input/Touch.h"

#include <map>
#include <vector>

namespace stage {

class EventDispatcher;

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class TouchInput {
public:
    // Events go to `dispatcher`, or without one to the director's dispatcher at the time.
    explicit TouchInput(EventDispatcher* dispatcher = nullptr);
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    // One finger each. A begin for a finger that is down already cancels its stale touch first.
    void begin(int id, Vec2 location) { begin({{id, location}}); }
    void move(int id, Vec2 location) { move({{id, location}}); }
    void end(int id, Vec2 location) { end({{id, location}}); }
    void cancel(int id, Vec2 location) { cancel({{id, location}}); }
    // Several fingers in one event. Unknown fingers are left out; moves to the same place too.
    void begin(const std::vector<TouchPoint>& points);
    void move(const std::vector<TouchPoint>& points);
    void end(const std::vector<TouchPoint>& points);
    void cancel(const std::vector<TouchPoint>& points);
    // Cancels every finger that is down (a scene transition starts, the app goes to background);
    // those fingers are not heard again until they go down anew.
    void cancelAll();

    void setMultipleTouchEnabled(bool enabled) { _multipleTouchEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return _multipleTouchEnabled; }
    // The fingers being heard.
    size_t getTouchCount() const { return _touches.size(); }

private:
    void finish(EventTouch::EventCode code, const std::vector<TouchPoint>& points);
    void dispatch(EventTouch::EventCode code, const std::vector<RefPtr<Touch>>& touches);

    RefPtr<EventDispatcher> _dispatcher;
    std::map<int, RefPtr<Touch>> _touches;  // the fingers being heard, by id
    bool _multipleTouchEnabled = false;
};

}  // namespace stage
