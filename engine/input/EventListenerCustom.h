#pragma once
// Hears the custom events of one name.

#include "input/EventCustom.h"
#include "input/EventListener.h"

#include <functional>
#include <string>

namespace stage {

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);
    EventListenerCustom* clone() override;

    const std::string& getEventName() const { return _eventName; }
    // The id under which listeners of this event name are kept, apart from the built-in kinds.
    static ListenerID listenerIDFor(const std::string& eventName) { return "custom:" + eventName; }

private:
    friend class EventDispatcher;
    EventListenerCustom(const std::string& eventName, const Callback& callback)
        : EventListener(Type::CUSTOM, listenerIDFor(eventName)), _eventName(eventName), _callback(callback) {}

    std::string _eventName;
    Callback _callback;
};

}  // namespace stage
