/*
 * Plays taps, drags, pinches and turns by sending touch events to the stage and stepping frames
 * between them. The remembered position of the pressed finger links press, move and release: it is
 * set by the first, advanced by the second and cleared by the last. The other gestures refuse to
 * start while it is set, as they put finger 0 down themselves.
 */
#include "script/Fingers.h"

#include "app/View.h"
#include "input/TouchInput.h"
#include "script/CommandError.h"
#include "script/ScriptTime.h"
#include "testkit/HeadlessStage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace festoria::script {

using stage::Vec2;

// At least one frame, so a gesture of 0 seconds still sends a move that reaches its end point.
int Fingers::moveFrames(double seconds) { return std::max(1, framesIn(seconds)); }

void Fingers::requireFingerZeroFree(const char* gesture) const
{
    if (_pressedAt)
        throw CommandError(std::string("cannot ") + gesture + " while a finger is pressed (release it first)");
}

void Fingers::tap(Vec2 point)
{
    requireFingerZeroFree("tap");
    _stage.touchDown(0, point);
    _stage.step(kTapFrames);
    // No frame is run after the finger goes up; the effect of the tap shows once the caller steps
    // on.
    _stage.touchUp(0, point);
}

void Fingers::press(Vec2 point)
{
    requireFingerZeroFree("press");
    _stage.touchDown(0, point);
    _pressedAt = point;
}

void Fingers::moveTo(Vec2 point, double seconds)
{
    if (!_pressedAt)
        throw CommandError("no finger is pressed");
    const Vec2 from = *_pressedAt;
    const int frames = moveFrames(seconds);
    // Counting from 1 to the full count makes the last fraction exactly 1, so the finger ends on
    // the target. Each position is taken from the fixed start and not from the previous one, so
    // rounding does not add up.
    for (int frame = 1; frame <= frames; ++frame) {
        _stage.step(1);
        // The position is stored before it is sent, so a later release lifts the finger where it
        // last was.
        _pressedAt = from.lerp(point, static_cast<float>(frame) / frames);
        _stage.touchMove(0, *_pressedAt);
    }
}

void Fingers::release()
{
    if (!_pressedAt)
        throw CommandError("no finger is pressed");
    _stage.touchUp(0, *_pressedAt);
    _pressedAt.reset();
}

std::array<Vec2, 2> Fingers::pinchFingers(Vec2 centre, float factor, float progress)
{
    // The factor applies to the spread and grows in linearly: for factor 2 each finger is 40
    // points from the centre at the start, 60 halfway and 80 at the end.
    const float halfSpread = kTwoFingerSpread / 2 * (1 + (factor - 1) * progress);
    return {centre - Vec2{halfSpread, 0}, centre + Vec2{halfSpread, 0}};
}

std::array<Vec2, 2> Fingers::turnFingers(Vec2 centre, float degrees, float progress)
{
    const float radians = stage::degreesToRadians(degrees * progress);
    const Vec2 arm{kTwoFingerSpread / 2, 0};
    // Both fingers turn by the same angle about the centre, so they stay opposite and 80 points
    // apart.
    return {(centre - arm).rotateByAngle(centre, radians), (centre + arm).rotateByAngle(centre, radians)};
}

void Fingers::pinch(Vec2 centre, float factor, double seconds)
{
    requireFingerZeroFree("pinch");
    twoFingers(&Fingers::pinchFingers, centre, factor, seconds);
}

void Fingers::turn(Vec2 centre, float degrees, double seconds)
{
    requireFingerZeroFree("turn");
    twoFingers(&Fingers::turnFingers, centre, degrees, seconds);
}

// Both fingers travel in one event each time, so a handler sees them move together. The path
// function supplies the positions for any progress, which lets pinch and turn share the timing.
void Fingers::twoFingers(FingerPath path, Vec2 centre, float amount, double seconds)
{
    const auto points = [&](float progress) {
        const auto fingers = path(centre, amount, progress);
        return std::vector<stage::TouchPoint>{{0, fingers[0]}, {1, fingers[1]}};
    };
    stage::TouchInput& touches = _stage.view().getTouchInput();
    touches.begin(points(0));
    const int frames = moveFrames(seconds);
    for (int frame = 1; frame <= frames; ++frame) {
        _stage.step(1);
        touches.move(points(static_cast<float>(frame) / frames));
    }
    // Progress 1 repeats the last move's positions, so lifting the fingers adds no movement.
    touches.end(points(1));
}

}  // namespace festoria::script
