#pragma once
// A child's fingers on the stage, on the exact frame clock. Finger 0 taps, presses and drags; a pinch
// or a turn puts fingers 0 and 1 down around a point (80 points apart) and moves both once a
// frame. Every move event comes one frame after the previous event, so touch handlers measure
// speeds on exact 1/60 s steps. A gesture that needs finger 0 while it is pressed cannot be done.

#include "core/Math.h"

#include <array>
#include <optional>

namespace stage::testkit {
class HeadlessStage;
}

namespace festoria::script {

class Fingers {
public:
    static constexpr int kTapFrames = 3;           // down, 0.05 s, up
    static constexpr float kTwoFingerSpread = 80;  // points between the fingers of a pinch or turn

    explicit Fingers(stage::testkit::HeadlessStage& stage) : _stage(stage) {}

    void tap(stage::Vec2 point);
    void press(stage::Vec2 point);
    // The pressed finger to `point`, one move a frame over round(seconds × 60) frames (at least one).
    void moveTo(stage::Vec2 point, double seconds);
    void release();

    void pinch(stage::Vec2 centre, float factor, double seconds);
    // Counter-clockwise for positive degrees (design space has y up).
    void turn(stage::Vec2 centre, float degrees, double seconds);

private:
    // Where the two fingers of a pinch or turn are, `progress` (0..1) through it.
    static std::array<stage::Vec2, 2> pinchFingers(stage::Vec2 centre, float factor, float progress);
    static std::array<stage::Vec2, 2> turnFingers(stage::Vec2 centre, float degrees, float progress);
    using FingerPath = std::array<stage::Vec2, 2> (*)(stage::Vec2, float, float);
    void twoFingers(FingerPath path, stage::Vec2 centre, float amount, double seconds);
    void requireFingerZeroFree(const char* gesture) const;
    static int moveFrames(double seconds);

    stage::testkit::HeadlessStage& _stage;
    std::optional<stage::Vec2> _pressedAt;
};

}  // namespace festoria::script
