/*
 * Tracks which pointers are down and emits a touch event for each change. _positions and _slots
 * gain and lose a pointer together in begin() and end(), so move() and end() may use the slot's id
 * unchecked, provided the caller has tested isDown() first.
 */
#include "desktop/PointerRouter.h"

namespace festoria {

using stage::Vec2;

void PointerRouter::mouseDown(Vec2 drawablePixel)
{
    // The cursor is kept even for a press off the picture, since mirrorKeyDown() takes its pivot
    // from it.
    _cursor = _box.toFrame(drawablePixel);
    if (!_box.contains(drawablePixel) || isDown(PointerKey::mouse()))
        return;
    begin(PointerKey::mouse(), _cursor);
    if (_mirrorPivot)
        begin(PointerKey::mirroredFinger(), mirrored());
}

void PointerRouter::mouseMotion(Vec2 drawablePixel)
{
    _cursor = _box.toFrame(drawablePixel);
    if (!isDown(PointerKey::mouse()))
        return;
    move(PointerKey::mouse(), _cursor);
    if (isDown(PointerKey::mirroredFinger()))
        move(PointerKey::mirroredFinger(), mirrored());
}

void PointerRouter::mouseUp(Vec2 drawablePixel)
{
    _cursor = _box.toFrame(drawablePixel);
    if (!isDown(PointerKey::mouse()))
        return;
    // The mirrored finger lifts before the mouse, the reverse of the order in which mouseDown()
    // put them down.
    if (isDown(PointerKey::mirroredFinger()))
        end(PointerKey::mirroredFinger(), mirrored(), TouchPhase::Ended);
    end(PointerKey::mouse(), _cursor, TouchPhase::Ended);
}

void PointerRouter::mirrorKeyDown()
{
    if (_mirrorPivot)
        return;
    _mirrorPivot = _box.clampToFrame(_cursor);
    if (isDown(PointerKey::mouse()))
        begin(PointerKey::mirroredFinger(), mirrored());
}

void PointerRouter::mirrorKeyUp()
{
    // mirrored() reads the pivot, so the finger has to end before the pivot is reset.
    if (isDown(PointerKey::mirroredFinger()))
        end(PointerKey::mirroredFinger(), mirrored(), TouchPhase::Ended);
    _mirrorPivot.reset();
}

void PointerRouter::fingerDown(const PointerKey& finger, Vec2 drawablePixel)
{
    if (_box.contains(drawablePixel) && !isDown(finger))
        begin(finger, _box.toFrame(drawablePixel));
}

void PointerRouter::fingerMotion(const PointerKey& finger, Vec2 drawablePixel)
{
    if (isDown(finger))
        move(finger, _box.toFrame(drawablePixel));
}

void PointerRouter::fingerUp(const PointerKey& finger, Vec2 drawablePixel)
{
    if (isDown(finger))
        end(finger, _box.toFrame(drawablePixel), TouchPhase::Ended);
}

void PointerRouter::cancelAll()
{
    // end() erases from _positions, so the loop walks a copy.
    const auto fingers = _positions;
    for (const auto& [pointer, position] : fingers)
        end(pointer, position, TouchPhase::Cancelled);
}

void PointerRouter::begin(const PointerKey& pointer, Vec2 framePixel)
{
    const Vec2 position = _box.clampToFrame(framePixel);
    _positions[pointer] = position;
    _emit(TouchPhase::Began, _slots.acquire(pointer), position);
}

void PointerRouter::move(const PointerKey& pointer, Vec2 framePixel)
{
    const Vec2 position = _box.clampToFrame(framePixel);
    // A finger dragged along outside the picture can clamp to the same edge point again, which is
    // no move.
    if (_positions[pointer] == position)
        return;
    _positions[pointer] = position;
    _emit(TouchPhase::Moved, *_slots.find(pointer), position);
}

void PointerRouter::end(const PointerKey& pointer, Vec2 framePixel, TouchPhase phase)
{
    const Vec2 position = _box.clampToFrame(framePixel);
    _positions.erase(pointer);
    _emit(phase, *_slots.release(pointer), position);
}

// With the pivot at (500, 800) and the cursor at (600, 700), the second finger is at (400, 900).
Vec2 PointerRouter::mirrored() const { return *_mirrorPivot * 2.0f - _cursor; }

}  // namespace festoria
