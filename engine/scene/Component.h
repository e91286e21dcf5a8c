#pragma once
// Behaviour attached to a node under a name. The node tells its components when they are added,
// removed, and when it enters or leaves the stage.

#include "core/Ref.h"

#include <string>

namespace stage {

class Node;

class Component : public Ref {
public:
    static Component* create();
    virtual bool init() { return true; }

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }

    virtual void onAdd() {}
    virtual void onRemove() {}
    virtual void onEnter() {}
    virtual void onExit() {}

private:
    friend class Node;
    void setOwner(Node* owner) { _owner = owner; }

    std::string _name;
    Node* _owner = nullptr;  // not retained: the owner keeps the component alive
    bool _enabled = true;

public:
    Component() = default;  // use create()
};

}  // namespace stage
