#pragma once
// Runs actions on their targets, once a frame: targets in the order they got their first action,
// each target's actions in the order they were added. Anything may be added or removed at any
// time, also from inside an action's step (an action removing itself, all actions of its target,
// or its target from the scene); actions added during update() start stepping in the next frame.
// A finished action is stopped and released; a removed one is released without stop().
// An action runs on one target at a time: clone() it to run it on another.

#include "core/Ref.h"

#include <cstddef>

namespace stage {

class Action;
class Node;

class ActionManager : public Ref {
public:
    static ActionManager* create();
    ~ActionManager() override;

    // Retains the action and starts it on `target` (which it retains while actions run).
    // `paused` applies when the target has no actions yet; otherwise the target's state holds.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);      // the first with that tag
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

    struct Impl;

private:
    ActionManager();
    Impl* _impl;
};

}  // namespace stage
