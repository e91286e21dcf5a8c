#pragma once
// The back key, routed to the handlers of the nodes on screen, topmost first: a dialog on top of
// a scene hears it before the scene. One keyboard listener (fixed priority 1) turns the release
// of the back key into the custom event "onBack"; each handler registered for a node hears that
// event in scene-graph order, and the first that returns true consumes the press.

#include "core/RefPtr.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerKeyboard.h"

#include <functional>
#include <vector>

namespace stage {
class Node;
}

class KeyBackEvent {
public:
    static constexpr const char* kBackEventName = "onBack";

    // True once the current back press has been handled; valid only during one press.
    inline static bool onBackFalag = false;

    static KeyBackEvent* getInstance();

    // `handler` returns true when it handled the key. It stays registered while `node` is alive,
    // hears nothing while the node is off stage, and goes with the node.
    void addBackEvent(const std::function<bool()>& handler, stage::Node* node);
    // Removes the back handlers of `node` (its other listeners stay).
    void removeEvent(stage::Node* node);

private:
    KeyBackEvent() = default;
    // Puts the keyboard listener on the director's dispatcher unless it is there (a new director
    // comes with a new dispatcher).
    void listen();
    // Forgets handlers that their dispatcher has dropped.
    void forgetUnregistered();

    stage::RefPtr<stage::EventListenerKeyboard> _keyListener;
    std::vector<stage::RefPtr<stage::EventListenerCustom>> _handlers;
};
