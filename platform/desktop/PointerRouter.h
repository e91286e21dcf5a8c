#pragma once
// Turns the window's pointers into the game's fingers: mouse button 1 is one finger, each
// touch-screen finger is one, and while the mirror key (Ctrl) is held a second, virtual finger
// mirrors the mouse around the point where the key went down, so pinch and turn gestures work
// with a mouse alone. Positions come in drawable pixels and leave in frame pixels.

#include "desktop/FingerSlots.h"
#include "desktop/Letterbox.h"

#include <functional>
#include <map>
#include <optional>

namespace festoria {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class PointerRouter {
public:
    using Emit = std::function<void(TouchPhase phase, int id, stage::Vec2 framePixel)>;
    explicit PointerRouter(Emit emit) : _emit(std::move(emit)) {}

    void setLetterbox(const Letterbox& box) { _box = box; }

    // Mouse button 1 and the cursor (motion is reported with the button up too).
    void mouseDown(stage::Vec2 drawablePixel);
    void mouseMotion(stage::Vec2 drawablePixel);
    void mouseUp(stage::Vec2 drawablePixel);

    void mirrorKeyDown();
    void mirrorKeyUp();

    void fingerDown(const PointerKey& finger, stage::Vec2 drawablePixel);
    void fingerMotion(const PointerKey& finger, stage::Vec2 drawablePixel);
    void fingerUp(const PointerKey& finger, stage::Vec2 drawablePixel);

    // Lifts every finger as cancelled (the window lost focus or went to the background).
    void cancelAll();

private:
    // A finger that starts off the picture is no touch; one dragged off it stays on its edge.
    void begin(const PointerKey& pointer, stage::Vec2 framePixel);
    void move(const PointerKey& pointer, stage::Vec2 framePixel);
    void end(const PointerKey& pointer, stage::Vec2 framePixel, TouchPhase phase);
    bool isDown(const PointerKey& pointer) const { return _positions.count(pointer) != 0; }
    stage::Vec2 mirrored() const;

    Emit _emit;
    Letterbox _box;
    FingerSlots _slots;
    std::map<PointerKey, stage::Vec2> _positions;  // fingers down, in frame pixels
    stage::Vec2 _cursor;                          // frame pixels, unclamped
    std::optional<stage::Vec2> _mirrorPivot;      // while the mirror key is held
};

}  // namespace festoria
