#pragma once
// Delivers touches, keys and custom events to listeners. Listeners with scene-graph priority are
// asked in drawing order, topmost first; fixed-priority listeners with negative priority come
// before them, those with positive priority after them (lower first; equal ones in order of
// adding). Priority 0 is the scene graph's and is refused as a fixed priority.
//
// The dispatcher holds a reference to each registered listener. A listener removed while an event
// is out is not called again; one added meanwhile hears from the next event on.

#include "core/Ref.h"
#include "core/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;

class EventDispatcher : public Ref {
public:
    static EventDispatcher* create();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Listeners of nodes that are not running are paused; nodes do this on enter and exit.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Switches all delivery off and on (scenes do this around their own animations). Touches that
    // end while it is off are forgotten by their claimers unheard.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    struct Impl;

private:
    EventDispatcher();
    Impl* _impl;
    bool _enabled = true;
};

}  // namespace stage
