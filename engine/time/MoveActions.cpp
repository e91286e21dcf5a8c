/*
 * Places a target along a path: starting lays the path out in absolute points through beginPath(),
 * and each update first shifts those points by whatever else moved the target, then sets the
 * position that positionAt() gives. PathAction runs that sequence and the subclasses supply the
 * three steps. The "To" variants replace beginPath() but inherit the shifting and the positions,
 * so they stack as well.
 */
#include "time/MoveActions.h"

#include "scene/Node.h"

#include <cmath>

namespace stage {

// --- stacking ------------------------------------------------------------------------------------

void PathAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _previousPosition = target->getPosition();
    beginPath(_previousPosition);
}

void PathAction::update(float progress)
{
    // Two MoveBy of (10, 0) on one target, from x = 0: at half time the first sets 5. The second
    // still remembers 0, finds 5, shifts its path to 5..15 and sets 10. At the end the first finds
    // 10 instead of 5 and sets 15, and the second sets 20.
    const Vec2 current = _target->getPosition();
    if (current != _previousPosition)
        shiftPath(current - _previousPosition);
    // Remember what is written here, as any difference found next time counts as someone else's
    // move.
    _previousPosition = positionAt(progress);
    _target->setPosition(_previousPosition);
}

// --- straight ------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return makeAutoreleased<MoveBy>(duration, delta); }

MoveBy::MoveBy(float duration, const Vec2& delta) : _delta(delta) { initWithDuration(duration); }

void MoveBy::beginPath(const Vec2& start)
{
    _start = start;
    _end = start + _delta;
}

void MoveBy::shiftPath(const Vec2& offset)
{
    _start += offset;
    _end += offset;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return makeAutoreleased<MoveTo>(duration, position); }

// The empty delta is never read: the overrides of beginPath(), clone() and reverse() use
// _destination or return null.
MoveTo::MoveTo(float duration, const Vec2& position) : MoveBy(duration, {}), _destination(position) {}

void MoveTo::beginPath(const Vec2& start)
{
    _start = start;
    _end = _destination;
}

// --- jumps ---------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : _delta(delta), _height(height), _jumps(jumps)
{
    initWithDuration(duration);
}

void JumpBy::beginPath(const Vec2& start)
{
    _start = start;
    _end = start + _delta;
}

void JumpBy::shiftPath(const Vec2& offset)
{
    _start += offset;
    _end += offset;
}

Vec2 JumpBy::positionAt(float progress) const
{
    // Each hop is a parabola over its share of the time, peaking at `height` halfway.
    const float hop = std::fmod(progress * static_cast<float>(_jumps), 1.0f);
    Vec2 position = lerp(_start, _end, progress);
    // With 2 jumps at progress 0.25, hop is 0.5 and 4 * 0.5 * 0.5 = 1 adds the full height. At
    // progress 1 fmod gives 0, so the last hop lands on the end of the path.
    position.y += _height * 4 * hop * (1 - hop);
    return position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

JumpTo::JumpTo(float duration, const Vec2& position, float height, int jumps)
    : JumpBy(duration, {}, height, jumps), _destination(position)
{
}

void JumpTo::beginPath(const Vec2& start)
{
    _start = start;
    _end = _destination;
}

// --- Bézier curves -------------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return makeAutoreleased<BezierBy>(duration, config);
}

BezierBy::BezierBy(float duration, const BezierConfig& config) : _config(config) { initWithDuration(duration); }

BezierBy* BezierBy::reverse() const
{
    // The same curve walked from its end: every point relative to the end.
    const Vec2 end = _config.endPosition;
    // With end (100, 0) and controls (20, 50) and (80, 50) this gives end (-100, 0) and controls
    // (-20, 50) and (-80, 50): the controls swap places.
    return create(_duration, {-end, _config.controlPoint_2 - end, _config.controlPoint_1 - end});
}

void BezierBy::beginPath(const Vec2& start)
{
    _points[0] = start;
    _points[1] = start + _config.controlPoint_1;
    _points[2] = start + _config.controlPoint_2;
    _points[3] = start + _config.endPosition;
}

void BezierBy::shiftPath(const Vec2& offset)
{
    for (Vec2& point : _points)
        point += offset;
}

Vec2 BezierBy::positionAt(float t) const
{
    // Bernstein form: at t = 1 every term but the last is exactly zero, so the end is exact.
    const float u = 1 - t;
    return _points[0] * (u * u * u) + _points[1] * (3 * t * u * u) + _points[2] * (3 * t * t * u) +
           _points[3] * (t * t * t);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return makeAutoreleased<BezierTo>(duration, config);
}

BezierTo::BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config) {}

// Copies the config's points, so that later shifts touch only _points and a restart begins from
// the points given.
void BezierTo::beginPath(const Vec2& start)
{
    _points[0] = start;
    _points[1] = _config.controlPoint_1;
    _points[2] = _config.controlPoint_2;
    _points[3] = _config.endPosition;
}

}  // namespace stage
