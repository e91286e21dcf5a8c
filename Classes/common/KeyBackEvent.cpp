/*
 * Turns a released back key into a custom event that runs the registered handlers until one
 * reports it handled. A static flag carries that result from handler to handler.
 */
#include "KeyBackEvent.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"

#include <algorithm>

using stage::EventKeyboard;

namespace {
stage::EventDispatcher* dispatcher() { return stage::Director::getInstance()->getEventDispatcher(); }
}  // namespace

KeyBackEvent* KeyBackEvent::getInstance()
{
    static KeyBackEvent* const instance = new KeyBackEvent();
    instance->listen();
    return instance;
}

void KeyBackEvent::listen()
{
    // Run on every getInstance call, so a listener dropped along with its dispatcher is replaced
    // at the next use.
    if (_keyListener && _keyListener->isRegistered())
        return;
    _keyListener = stage::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [](EventKeyboard::KeyCode key, stage::Event*) {
        if (key != EventKeyboard::KeyCode::KEY_BACK)
            return;
        // Cleared before dispatching, or a press handled earlier would silence every handler for
        // this one.
        onBackFalag = false;
        dispatcher()->dispatchCustomEvent(kBackEventName);
    };
    dispatcher()->addEventListenerWithFixedPriority(_keyListener, 1);
}

void KeyBackEvent::addBackEvent(const std::function<bool()>& handler, stage::Node* node)
{
    if (!handler || !node)
        return;
    forgetUnregistered();
    auto* listener = stage::EventListenerCustom::create(kBackEventName, [handler](stage::EventCustom*) {
        if (!onBackFalag)
            onBackFalag = handler();
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    _handlers.emplace_back(listener);
}

void KeyBackEvent::removeEvent(stage::Node* node)
{
    if (!node)
        return;
    // The loop only unregisters; the list itself shrinks afterwards in forgetUnregistered, so it
    // is not changed while being walked.
    for (const auto& listener : _handlers)
        if (listener->getAssociatedNode() == node)
            dispatcher()->removeEventListener(listener);
    forgetUnregistered();
}

void KeyBackEvent::forgetUnregistered()
{
    std::erase_if(_handlers, [](const auto& listener) { return !listener->isRegistered(); });
}
