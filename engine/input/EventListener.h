#pragma once
// The base of every listener: what kind of event it hears and its state in the dispatcher.
// A listener is registered with one dispatcher at a time, either for a node (scene-graph
// priority) or with a fixed priority; clone() gives an unregistered copy for another node.

#include "core/Ref.h"

#include <string>

namespace stage {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };
    // Listeners with the same id hear the same events.
    using ListenerID = std::string;

    virtual EventListener* clone() = 0;

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }

    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Paused while its node is not running.
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    // 0 for scene-graph priority.
    int getFixedPriority() const { return _fixedPriority; }
    // The node of a scene-graph listener, null otherwise.
    Node* getAssociatedNode() const { return _node; }

protected:
    EventListener(Type type, ListenerID listenerID) : _type(type), _listenerID(std::move(listenerID)) {}

private:
    friend class EventDispatcher;

    Type _type;
    ListenerID _listenerID;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
};

}  // namespace stage
