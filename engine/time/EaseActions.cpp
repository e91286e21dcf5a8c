/*
 * Passes start and stop on to the wrapped action and takes the wrapper's duration from it at
 * construction.
 */
#include "time/EaseActions.h"

namespace stage {

ActionEase::ActionEase(ActionInterval* action) : _inner(action) { initWithDuration(action->getDuration()); }

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

}  // namespace stage
