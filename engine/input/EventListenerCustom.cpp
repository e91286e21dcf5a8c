/*
 * Builds autoreleased listeners for named events; clone() goes through create() with the same name
 * and callback, so copies start unregistered.
 */
#include "input/EventListenerCustom.h"

namespace stage {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback)
{
    auto* listener = new EventListenerCustom(eventName, callback);
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::clone() { return create(_eventName, _callback); }

}  // namespace stage
