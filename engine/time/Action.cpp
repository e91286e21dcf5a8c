/*
 * Starting sets both target pointers; stopping clears only the working one, so ActionManager can
 * still look the action up by its original target.
 */
#include "time/Action.h"

namespace stage {

void Action::startWithTarget(Node* target)
{
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

}  // namespace stage
