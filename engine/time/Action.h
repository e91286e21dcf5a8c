#pragma once
// The base of everything a node can run: an action is started on a target, stepped once a frame
// by the action manager until it is done, then stopped. Finite-time actions have a duration.

#include "core/Ref.h"

namespace stage {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy, not started; autoreleased.
    virtual Action* clone() const = 0;
    // A fresh action that plays this one backwards; nullptr when there is none (the "To" actions,
    // which only know where they end).
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    // Remembers the target; the action manager calls this when the action is run.
    virtual void startWithTarget(Node* target);
    // Forgets the target; called when the action finishes.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt) {}
    // Applies the state at `progress`, 0 at the start and 1 at the end (eases may go beyond).
    virtual void update(float progress) {}

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node the action was started on; kept after stop().
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    FiniteTimeAction() = default;

    float _duration = 0;
};

}  // namespace stage
