/*
 * Turns frame times into progress for actions with a duration, restarting from zero at each start.
 */
#include "time/ActionInterval.h"

#include "time/FrameTime.h"

#include <algorithm>

namespace stage {

bool ActionInterval::initWithDuration(float duration)
{
    _duration = std::max(0.0f, duration);
    _elapsed = 0;
    return true;
}

bool ActionInterval::isDone() const { return hasReached(_elapsed, _duration); }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt)
{
    _elapsed += dt;
    // Being done is tested first, so an overshooting last step still applies exactly 1 and the
    // division is left to unfinished actions.
    update(isDone() ? 1.0f : static_cast<float>(_elapsed / _duration));
}

}  // namespace stage
