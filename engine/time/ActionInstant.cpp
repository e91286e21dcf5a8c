/*
 * Gives instant actions their run-once rule and the small effects built on it. Both a step and a
 * direct update end in update(), which calls execute() the first time and ignores later calls
 * until the action is started again.
 */
#include "time/ActionInstant.h"

#include "scene/Node.h"

namespace stage {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Rearms the action, so the same object can be run again.
    _done = false;
}

void ActionInstant::update(float progress)
{
    if (_done)
        return;
    // Set before execute(), so an update made from inside the effect or callback cannot run it
    // twice.
    _done = true;
    execute();
}

Show* Show::create() { return makeAutoreleased<Show>(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::execute() { _target->setVisible(true); }

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::execute() { _target->setVisible(false); }

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::execute() { _target->setVisible(!_target->isVisible()); }

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }
void Place::execute() { _target->setPosition(_position); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return makeAutoreleased<RemoveSelf>(cleanup); }
void RemoveSelf::execute() { _target->removeFromParentAndCleanup(_cleanup); }

CallFunc* CallFunc::create(const std::function<void()>& function) { return makeAutoreleased<CallFunc>(function); }
void CallFunc::execute()
{
    // Calling an empty std::function would throw, so an action without one simply completes.
    if (_function)
        _function();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function)
{
    return makeAutoreleased<CallFuncN>(function);
}
void CallFuncN::execute()
{
    if (_function)
        _function(_target);
}

}  // namespace stage
