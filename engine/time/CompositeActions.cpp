/*
 * Drives child actions from the time of a parent. Sequence, Spawn and Repeat turn their progress
 * back into seconds in update() and hand each running child its share, while RepeatForever and
 * Speed override step() and work from frame time directly. Parents hold their children in RefPtrs
 * and start, update and stop them in that order; the state fields record which child or round is
 * running, so that stop() reaches what was started. A child keeps its own start values, so a clone
 * of the parent needs clones of the children.
 */
#include "time/CompositeActions.h"

#include "time/FrameTime.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Keeps the order of the rest. Since nulls are dropped here, the loops over _actions can use the
// entries without a check.
std::vector<RefPtr<FiniteTimeAction>> withoutNulls(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* action : actions)
        if (action)
            kept.emplace_back(action);
    return kept;
}

// The raw pointers are only passed along: the composite built from them takes them into RefPtrs
// through withoutNulls().
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions)
        copies.push_back(action->clone());
    return copies;
}

// Ends a round of a repeated action and, when another follows, starts it from where the target is.
void finishRound(FiniteTimeAction& action, Node* target, bool another)
{
    // The round lands on its exact end before the next start reads the target, so relative changes
    // build on a finished round. The same action object is reused, hence stop() before the new
    // start.
    action.update(1);
    action.stop();
    if (another)
        action.startWithTarget(target);
}

// A repeat forever over a very short action catches up at most this many rounds a frame.
constexpr uint64_t kMaxRoundsPerStep = 1000;

}  // namespace

// --- delay ---------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }

// --- sequence ------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return makeAutoreleased<Sequence>(actions); }

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : _actions(withoutNulls(actions))
{
    // Summed in double so that many short actions don't gather rounding errors. Durations 0.5, 1
    // and 2 give starts 0, 0.5 and 1.5 and a total of 3.5; an empty list gives 0.
    double total = 0;
    for (const auto& action : _actions) {
        _starts.push_back(total);
        total += action->getDuration();
    }
    initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const { return create(clones(_actions)); }

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        // One part without a reverse makes the whole sequence irreversible, rather than being left
        // out.
        if (!back)
            return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // No child is started here. update() starts each one when its turn comes, so it reads the
    // target as its predecessor left it.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop()
{
    // Earlier children were stopped when they ended and later ones haven't begun, so the current
    // one is all there is to stop. This is also where the last child is stopped, since update()
    // leaves it running.
    if (_currentStarted)
        _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float progress)
{
    // Progress goes back to seconds, so each part ends in the frame its own duration says.
    const double time = static_cast<double>(progress) * _duration;
    // May pass several children in one call. With durations 1 and 2, progress 0.5 means 1.5
    // seconds: the first child gets update(1) and stop(), then the second starts and is placed 0.5
    // seconds in. _current only moves forward, so progress that falls back doesn't reopen a
    // finished child.
    while (_current < _actions.size()) {
        FiniteTimeAction& action = *_actions[_current];
        if (!_currentStarted) {
            action.startWithTarget(_target);
            _currentStarted = true;
        }
        const double local = time - _starts[_current];
        // The last child isn't finished in the loop, so it can still follow eased progress that
        // passes 1 and comes back.
        const bool last = _current + 1 == _actions.size();
        if (!last && hasReached(local, action.getDuration())) {
            action.update(1);
            action.stop();
            _currentStarted = false;
            ++_current;
            continue;
        }
        // An action just entered may see a hair below its start; the first may see eased
        // progress below 0.
        const float part = progressAt(local, action.getDuration());
        action.update(_current > 0 ? std::max(0.0f, part) : part);
        return;
    }
}

// --- spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return makeAutoreleased<Spawn>(actions); }

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : _actions(withoutNulls(actions))
{
    float longest = 0;
    for (const auto& action : _actions)
        longest = std::max(longest, action->getDuration());
    initWithDuration(longest);
}

Spawn* Spawn::clone() const { return create(clones(_actions)); }

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back)
            return nullptr;
        // With durations 1 and 3, the shorter child waits 2 seconds and then plays back for 1. The
        // longest has no wait and goes in without a sequence.
        const float wait = _duration - action->getDuration();
        reversed.push_back(wait > 0 ? Sequence::create(DelayTime::create(wait), back) : back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (auto& action : _actions)
        action->startWithTarget(target);
}

void Spawn::stop()
{
    // Stops the shorter children too: update() keeps them running at their end until the spawn
    // itself stops.
    for (auto& action : _actions)
        action->stop();
    ActionInterval::stop();
}

void Spawn::update(float progress)
{
    const double time = static_cast<double>(progress) * _duration;
    for (auto& action : _actions) {
        const double length = action->getDuration();
        // At progress 1.1 a 2 second spawn is at 2.2 seconds: a 1 second child is held at 1, while
        // the 2 second child gets the overshoot. The tolerance below counts children that differ
        // from the longest only by rounding as longest.
        float part = progressAt(time, length);
        // Shorter actions hold their end while the longest goes on (and overshoots under eases).
        if (length < _duration - kTimeTolerance)
            part = std::min(part, 1.0f);
        action->update(part);
    }
}

// --- repeat --------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    // The constructor reads the action's duration, so null has to be turned away first.
    return action ? makeAutoreleased<Repeat>(action, times) : nullptr;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : _inner(action), _times(times)
{
    initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    // With 0 times the child is never started; the test in stop() matches this and leaves it
    // alone.
    if (_times > 0)
        _inner->startWithTarget(target);
}

void Repeat::stop()
{
    if (_completed < _times)
        _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float progress)
{
    const double length = _inner->getDuration();
    // Clamped because eased progress outside 0..1 must not add rounds or go before the first.
    const double time = std::clamp(static_cast<double>(progress), 0.0, 1.0) * _duration;
    // Holds at full progress, so rounding can't lose the last round, and for a child of no length,
    // which runs all its rounds in one update.
    unsigned reached = _times;
    // Three rounds of 2 seconds at progress 0.75 are at 4.5 seconds: 2 rounds are over, and the
    // third is 0.5 seconds in. The tolerance ends a round that is a hair short.
    if (progress < 1 && length > 0)
        reached = static_cast<unsigned>(std::min<double>(_times, std::floor((time + kTimeTolerance) / length)));
    while (_completed < reached) {
        // Counted before finishRound(), so the last round isn't followed by a new start and stop()
        // won't stop the child twice.
        ++_completed;
        finishRound(*_inner, _target, _completed < _times);
    }
    // A round ended early by the tolerance leaves the next one slightly below 0, hence the lower
    // limit.
    if (_completed < _times)
        _inner->update(std::max(0.0f, progressAt(time - _completed * length, length)));
}

// --- repeat forever ------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return action ? makeAutoreleased<RepeatForever>(action) : nullptr;
}

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action) { initWithDuration(action->getDuration()); }

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _completed = 0;
    // Started at once, as step() assumes a running child and starts it again after each finished
    // round.
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    _elapsed += dt;
    const double length = _inner->getDuration();
    // One round a frame, before the division by length below.
    if (length <= 0) {
        finishRound(*_inner, _target, true);
        return;
    }
    // Rounds are counted from the total time, so they never drift however long this runs.
    const uint64_t reached = static_cast<uint64_t>(std::floor((_elapsed + kTimeTolerance) / length));
    // Older rounds are skipped, not run: with 5000 reached and none completed, the count jumps to
    // 4000 and the last 1000 are run.
    if (reached - _completed > kMaxRoundsPerStep)
        _completed = reached - kMaxRoundsPerStep;
    while (_completed < reached) {
        ++_completed;
        finishRound(*_inner, _target, true);
    }
    _inner->update(std::max(0.0f, progressAt(_elapsed - static_cast<double>(_completed) * length, length)));
}

// --- speed ---------------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed)
{
    return action ? makeAutoreleased<Speed>(action, speed) : nullptr;
}

// A plain Action with no duration or progress of its own, so it can't be put in a Sequence or
// Spawn. The child counts the scaled time: at speed 2 a frame of 0.1 seconds moves it by 0.2, and
// a new speed affects only later frames.
Speed::Speed(ActionInterval* action, float speed) : _inner(action), _speed(speed) {}

Speed* Speed::clone() const { return create(_inner->clone(), _speed); }

Speed* Speed::reverse() const
{
    ActionInterval* back = _inner->reverse();
    return back ? create(back, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop()
{
    _inner->stop();
    Action::stop();
}

}  // namespace stage
