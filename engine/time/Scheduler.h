#pragma once
// Timers per target: a callback every interval seconds, a number of repeats, a first delay;
// per-frame updates ordered by priority; pausing and resuming by target. Targets are opaque
// (nothing is retained): whoever schedules for a target unschedules it before it goes.
// A frame runs the per-frame updates first, then the timers in the order they were scheduled.
// Callbacks may schedule and unschedule anything, themselves included; what is scheduled during
// a frame starts counting in the next one.

#include "core/Ref.h"

#include <functional>
#include <string>

namespace stage {

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    static Scheduler* create();
    ~Scheduler() override;

    // Advances every timer and update by dt seconds (times the time scale).
    void update(float dt);

    // A timer under (target, key); scheduling the same pair again changes its interval and keeps it.
    // `repeat` counts the calls after the first; interval 0 calls once every frame, a shorter
    // interval than the frame calls as often as whole intervals passed. The callback gets the
    // time since its previous call (the delay, the interval, or the frame time for interval 0).
    // `paused` applies when the target has nothing scheduled yet; otherwise the target's state holds.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);  // timers and the update
    bool isScheduled(const std::string& key, const void* target) const;

    // A per-frame update; lower priorities run first (equal ones in the order scheduled), before
    // the timers of the frame. Scheduling it again with another priority moves it.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& callback);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    struct Impl;

private:
    Scheduler();
    Impl* _impl;
    float _timeScale = 1.0f;
};

}  // namespace stage
