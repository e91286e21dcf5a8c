/*
 * Turns the positions of up to two fingers into a scale factor and a turn in degrees. A press that
 * leaves two fingers down saves their spread, and later readings compare the current spread with
 * that one.
 */
#include "showcase/PinchTracker.h"

#include <algorithm>

namespace festoria::showcase {

using stage::Vec2;

namespace {
// Fingers that start on the same spot would make any spread an infinite scale.
constexpr float kMinimumSpread = 1.0f;
}  // namespace

void PinchTracker::down(int id, Vec2 at)
{
    if (_fingers.size() == 2 && !_fingers.count(id))
        return;
    _fingers[id] = at;
    if (pinching())
        _startSpread = spread();
}

void PinchTracker::move(int id, Vec2 at)
{
    auto finger = _fingers.find(id);
    if (finger != _fingers.end())
        finger->second = at;
}

void PinchTracker::up(int id) { _fingers.erase(id); }

// Needs at least one finger down; with just one, both ends are the same entry and the result is
// its position.
Vec2 PinchTracker::centre() const { return _fingers.begin()->second.lerp(_fingers.rbegin()->second, 0.5f); }

// The map sorts by id, so this runs from the lower id to the higher, whichever finger landed
// first.
Vec2 PinchTracker::spread() const { return _fingers.rbegin()->second - _fingers.begin()->second; }

float PinchTracker::scale() const
{
    if (!pinching())
        return 1;
    return std::max(spread().length(), kMinimumSpread) / std::max(_startSpread.length(), kMinimumSpread);
}

float PinchTracker::turnDegrees() const
{
    if (!pinching() || spread().length() < kMinimumSpread || _startSpread.length() < kMinimumSpread)
        return 0;
    // getAngle turns counter-clockwise; node rotations turn clockwise.
    return -stage::radiansToDegrees(_startSpread.getAngle(spread()));
}

}  // namespace festoria::showcase
