#pragma once
// Actions that happen at once, on the first frame they are stepped (or when a sequence reaches
// them): visibility, placing, removing the target, and calling back.

#include "core/Math.h"
#include "time/Action.h"

#include <functional>

namespace stage {

// Runs execute() once per start, however often it is updated (a spawn updates it every frame).
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override { update(1); }
    void update(float progress) override;

protected:
    virtual void execute() = 0;

private:
    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;  // Hide

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;  // Show

protected:
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }

protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    explicit Place(const Vec2& position) : _position(position) {}
    Place* clone() const override { return create(_position); }
    Place* reverse() const override { return create(_position); }

protected:
    void execute() override;

private:
    Vec2 _position;
};

// Removes the target from its parent, by default with cleanup (its actions and timers stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
    RemoveSelf* clone() const override { return create(_cleanup); }
    RemoveSelf* reverse() const override { return create(_cleanup); }

protected:
    void execute() override;

private:
    bool _cleanup;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    explicit CallFunc(const std::function<void()>& function) : _function(function) {}
    CallFunc* clone() const override { return create(_function); }
    CallFunc* reverse() const override { return create(_function); }

protected:
    void execute() override;

private:
    std::function<void()> _function;
};

// Calls back with the target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    explicit CallFuncN(const std::function<void(Node*)>& function) : _function(function) {}
    CallFuncN* clone() const override { return create(_function); }
    CallFuncN* reverse() const override { return create(_function); }

protected:
    void execute() override;

private:
    std::function<void(Node*)> _function;
};

}  // namespace stage
