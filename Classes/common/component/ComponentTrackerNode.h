#pragma once
// The invisible child a ZqComponent puts into its owner: the owner's entering and leaving the
// stage reach the component through it, and the component's touch listener hangs on it, so the
// listener is heard in the owner's drawing order and sleeps while the owner is off stage.

#include "scene/Node.h"

class ZqComponent;

class ComponentTrackerNode : public stage::Node {
public:
    // `component` is not retained: it owns this node and forgets it before it goes.
    static ComponentTrackerNode* create(ZqComponent* component);
    void forgetComponent() { _component = nullptr; }

    void onEnter() override;
    void onExit() override;

    explicit ComponentTrackerNode(ZqComponent* component) : _component(component) {}  // use create()

private:
    ZqComponent* _component;
};
