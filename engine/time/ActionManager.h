#pragma once
// Runs actions on their targets, once a frame, in the order they were added.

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
