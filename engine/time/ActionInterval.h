#pragma once
// Actions that take time. The clock is exact: elapsed time adds up in double precision from the
// first frame after the action is run, and an action of duration d run before frame 1 applies
// progress 1 in frame round(d × 60) of the fixed 1/60 s clock, never a frame later.
//
// Game code subclasses ActionInterval for its own effects:
//
//     class Pulse : public stage::ActionInterval {
//     public:
//         static Pulse* create(float duration)
//         {
//             auto* pulse = stage::makeAutoreleased<Pulse>();
//             pulse->initWithDuration(duration);
//             return pulse;
//         }
//         Pulse* clone() const override { return create(getDuration()); }
//         Pulse* reverse() const override { return create(getDuration()); }  // or leave out: none
//         void startWithTarget(stage::Node* target) override
//         {
//             ActionInterval::startWithTarget(target);  // always call the base
//             _startScale = target->getScale();
//         }
//         void update(float progress) override { _target->setScale(lerp(_startScale, 2, progress)); }
//     private:
//         float _startScale = 1;
//     };
//
// update() gets progress 0..1 (exactly 1 on the last frame; eases around it may pass values
// outside 0..1); getElapsed() is the time since the start; override stop() (calling the base)
// to undo something when the action ends.

#include "core/Math.h"
#include "time/Action.h"

namespace stage {

class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval() = default;

    bool initWithDuration(float duration);
    float getElapsed() const { return static_cast<float>(_elapsed); }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }
    bool isDone() const override;
    // Restarts the clock.
    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and applies the progress it reaches.
    void step(float dt) override;

protected:
    // Interpolation that lands exactly on `to` at progress 1.
    static float lerp(float from, float to, float progress) { return progress == 1 ? to : from + (to - from) * progress; }
    static Vec2 lerp(const Vec2& from, const Vec2& to, float progress)
    {
        return {lerp(from.x, to.x, progress), lerp(from.y, to.y, progress)};
    }

    double _elapsed = 0;
};

}  // namespace stage
