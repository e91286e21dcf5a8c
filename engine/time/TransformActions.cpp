/*
 * Changes a target's scale or its two rotation skews: startWithTarget() reads the current values,
 * and update() computes each frame from those and the progress. Nothing builds on the previous
 * frame, so rounding doesn't add up, but changes made by others to the same property during the
 * run are overwritten.
 */
#include "time/TransformActions.h"

#include "scene/Node.h"

#include <cmath>

namespace stage {

// --- scale ---------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : _endX(scaleX), _endY(scaleY)
{
    initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float progress)
{
    _target->setScale(lerp(_startX, _endX, progress), lerp(_startY, _endY, progress));
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, factorX, factorY), _factorX(factorX), _factorY(factorY)
{
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Worked out again on each start, from the factors: a second run of factor 2 takes scale 2 to
    // 4. clone() and reverse() use the factors too, since _endX holds a result by then.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

// --- rotation ------------------------------------------------------------------------------------

namespace {
// The turn from `from` to `to` within half a turn either way.
float shortestTurn(float from, float to)
{
    // From 350 to 10 the difference is -340, below -180, so adding 360 gives 20 forwards. Exactly
    // half a turn keeps its sign: 0 to 180 goes up, 180 to 0 goes down.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180)
        turn -= 360;
    else if (turn < -180)
        turn += 360;
    return turn;
}
}  // namespace

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY)
{
    return makeAutoreleased<RotateTo>(duration, degreesX, degreesY);
}

RotateTo::RotateTo(float duration, float degreesX, float degreesY) : _endX(degreesX), _endY(degreesY)
{
    initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
    _turnX = shortestTurn(_startX, _endX);
    _turnY = shortestTurn(_startY, _endY);
}

void RotateTo::update(float progress)
{
    // The last frame lands on the angle asked for, not on an equivalent one a turn away.
    const bool end = progress == 1;
    // Continuing from 350 by 20 would end at 370; this sets 10.
    _target->setRotationSkewX(end ? _endX : _startX + _turnX * progress);
    _target->setRotationSkewY(end ? _endY : _startY + _turnY * progress);
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY)
{
    return makeAutoreleased<RotateBy>(duration, degreesX, degreesY);
}

RotateBy::RotateBy(float duration, float degreesX, float degreesY) : _turnX(degreesX), _turnY(degreesY)
{
    initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
}

void RotateBy::update(float progress)
{
    // The turn isn't shortened: 720 goes round twice and ends 720 above the start.
    _target->setRotationSkewX(_startX + _turnX * progress);
    _target->setRotationSkewY(_startY + _turnY * progress);
}

}  // namespace stage
