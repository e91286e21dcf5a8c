#pragma once
// Timers per target: a callback every interval seconds, a number of repeats, a first delay;
// per-frame updates ordered by priority; pausing and resuming by target.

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
    // `repeat` counts the calls after the first; interval 0 calls every frame.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);  // timers and the update
    bool isScheduled(const std::string& key, const void* target) const;

    // A per-frame update; lower priorities run first, after the timers of the frame.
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
