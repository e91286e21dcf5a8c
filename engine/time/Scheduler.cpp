/*
 * Runs callbacks by target: update() scales dt, calls the per-frame entries by priority, then
 * advances the timers, and finishFrame() applies what had to wait. Vectors own the entries in
 * running order, while a TargetState per target points to them and holds the shared pause flag.
 * That state exists only while something is scheduled for the target. While `updating` is set,
 * removed entries stay in memory and new updates queue up, so a callback can change the schedule,
 * even its own entry, under the running loops.
 */
#include "time/Scheduler.h"

#include "time/FrameTime.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace stage {

namespace {

// Catching up after a long frame stops here; the rest of the backlog is dropped.
constexpr int kMaxCallsPerFrame = 100;

struct TargetState;

struct Timer {
    // May dangle once `removed` is set.
    TargetState* state;
    std::string key;
    Scheduler::Callback callback;
    double interval;
    unsigned repeat;
    double delay;
    double elapsed = 0;
    unsigned long long calls = 0;
    bool waitingForDelay;
    bool removed = false;
};

struct UpdateEntry {
    TargetState* state;
    int priority;
    Scheduler::Callback callback;
    bool removed = false;
};

struct TargetState {
    const void* target;
    bool paused;
    std::vector<Timer*> timers;  // live ones only
    UpdateEntry* update = nullptr;
};

}  // namespace

// Removal during update() only marks entries: the loops walk the vectors by index, and the
// marked entries (whose callbacks may still be running) are freed once the frame is done.
struct Scheduler::Impl {
    std::vector<std::unique_ptr<Timer>> timers;                // in the order scheduled
    std::vector<std::unique_ptr<UpdateEntry>> updates;         // by priority, then order scheduled
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates;  // scheduled during update()
    std::unordered_map<const void*, TargetState> targets;      // node-based: states never move
    bool updating = false;

    TargetState* find(const void* target)
    {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : &it->second;
    }

    TargetState& findOrAdd(const void* target, bool paused)
    {
        auto [it, added] = targets.try_emplace(target, TargetState{target, paused, {}, nullptr});
        return it->second;
    }

    Timer* findTimer(const void* target, const std::string& key)
    {
        if (TargetState* state = find(target))
            for (Timer* timer : state->timers)
                if (timer->key == key)
                    return timer;
        return nullptr;
    }

    // Erasing the state also forgets the pause, and `state` is invalid afterwards, so callers
    // touch it last.
    void dropStateIfIdle(TargetState& state)
    {
        if (state.timers.empty() && !state.update)
            targets.erase(state.target);
    }

    void removeTimer(Timer* timer)
    {
        timer->removed = true;
        TargetState& state = *timer->state;
        std::erase(state.timers, timer);
        dropStateIfIdle(state);
        // Outside a frame no callback is being run from the loops, so the timer is freed at once;
        // otherwise finishFrame() frees it.
        if (!updating)
            std::erase_if(timers, [timer](const auto& t) { return t.get() == timer; });
    }

    void removeUpdate(TargetState& state)
    {
        UpdateEntry* entry = std::exchange(state.update, nullptr);
        entry->removed = true;
        dropStateIfIdle(state);
        auto isEntry = [entry](const auto& u) { return u.get() == entry; };
        std::erase_if(pendingUpdates, isEntry);  // never walked during a frame
        if (!updating)
            std::erase_if(updates, isEntry);
    }

    void insertUpdate(std::unique_ptr<UpdateEntry> entry)
    {
        // upper_bound finds the place behind equal priorities: adding 0 to -1, 0, 0, 5 puts it
        // before the 5.
        auto at = std::upper_bound(updates.begin(), updates.end(), entry->priority,
                                   [](int priority, const auto& u) { return priority < u->priority; });
        updates.insert(at, std::move(entry));
    }

    void finishFrame()
    {
        std::erase_if(updates, [](const auto& u) { return u->removed; });
        // Queued updates go in one by one, each behind its equals, so they keep the order they
        // were scheduled in.
        for (auto& entry : pendingUpdates)
            insertUpdate(std::move(entry));
        pendingUpdates.clear();
        std::erase_if(timers, [](const auto& t) { return t->removed; });
    }

    // Marks the timer removed before its last call, so the callback may schedule the same key anew.
    void call(Timer& timer, float sinceLastCall)
    {
        ++timer.calls;
        // `repeat` excludes the first call: with 2, `calls` goes 1, 2, 3 and only the third
        // exceeds it. The call that ends the delay counts too.
        const bool last = timer.repeat != kRepeatForever && timer.calls > timer.repeat;
        if (last)
            removeTimer(&timer);
        timer.callback(sinceLastCall);
    }

    void advance(Timer& timer, float dt)
    {
        timer.elapsed += dt;
        if (timer.waitingForDelay) {
            if (!hasReached(timer.elapsed, timer.delay))
                return;
            timer.waitingForDelay = false;
            // The time past the delay counts towards the first interval: 1.2 s against a delay of
            // 1 leaves 0.2.
            timer.elapsed -= timer.delay;
            call(timer, static_cast<float>(timer.delay));
            // The callback may have unscheduled its own timer, or this was the last call. With
            // interval 0 the delay's call stands for this frame's.
            if (timer.removed || timer.interval <= 0)
                return;
        }
        if (timer.interval <= 0) {
            timer.elapsed = 0;
            call(timer, dt);
            return;
        }
        // A 0.25 s frame at interval 0.1 calls twice and keeps 0.05 for later. hasReached() lets a
        // call come a hair early, and the small debt stays in `elapsed`, so calls don't drift.
        for (int calls = 0; hasReached(timer.elapsed, timer.interval); ++calls) {
            if (calls == kMaxCallsPerFrame) {
                // Keeps the part below one interval so that the rhythm goes on, and drops the
                // whole intervals beyond it.
                timer.elapsed = std::fmod(timer.elapsed, timer.interval);
                return;
            }
            timer.elapsed -= timer.interval;
            call(timer, static_cast<float>(timer.interval));
            if (timer.removed)
                return;
        }
    }
};

Scheduler* Scheduler::create()
{
    auto* scheduler = new Scheduler();
    scheduler->autorelease();
    return scheduler;
}

Scheduler::Scheduler() : _impl(new Impl) {}

Scheduler::~Scheduler() { delete _impl; }

void Scheduler::update(float dt)
{
    // At scale 0 per-frame callbacks still run, with dt 0, while timers with an interval gain no
    // time.
    dt *= _timeScale;
    _impl->updating = true;
    auto& updates = _impl->updates;
    for (size_t i = 0; i < updates.size(); ++i) {
        UpdateEntry& entry = *updates[i];
        // `removed` comes first because the state of a removed entry may be gone. Reading the
        // pause flag per entry lets a callback pause others within the same frame.
        if (!entry.removed && !entry.state->paused)
            entry.callback(dt);
    }
    // Timers added by callbacks are appended behind this count and wait for the next frame.
    auto& timers = _impl->timers;
    const size_t count = timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& timer = *timers[i];
        if (!timer.removed && !timer.state->paused)
            _impl->advance(timer, dt);
    }
    _impl->updating = false;
    _impl->finishFrame();
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!callback)
        return;
    if (Timer* existing = _impl->findTimer(target, key)) {
        // Callback, repeat count, delay and elapsed time stay as they were: a timer 0.3 s into an
        // interval of 1 that is changed to 0.2 calls in its next unpaused frame.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    TargetState& state = _impl->findOrAdd(target, paused);
    auto timer = std::make_unique<Timer>(Timer{.state = &state,
                                               .key = key,
                                               .callback = callback,
                                               .interval = std::max(0.0f, interval),
                                               .repeat = repeat,
                                               .delay = std::max(0.0f, delay),
                                               .waitingForDelay = delay > 0});
    state.timers.push_back(timer.get());
    _impl->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    if (Timer* timer = _impl->findTimer(target, key))
        _impl->removeTimer(timer);
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    TargetState* state = _impl->find(target);
    if (!state)
        return;
    if (state->update)
        _impl->removeUpdate(*state);
    // Each removal may drop the state, so look it up again every time.
    while ((state = _impl->find(target)) && !state->timers.empty())
        _impl->removeTimer(state->timers.back());
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return _impl->findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback)
{
    if (!callback)
        return;
    if (TargetState* state = _impl->find(target); state && state->update) {
        // The same priority keeps the entry and its old callback, so it doesn't lose its place
        // among equals.
        if (state->update->priority == priority)
            return;
        _impl->removeUpdate(*state);
    }
    // Look it up anew: removing the old update may have erased the state.
    TargetState& state = _impl->findOrAdd(target, paused);
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{&state, priority, callback});
    // Set even for a queued entry, so that unscheduleUpdate() finds it within the same frame.
    state.update = entry.get();
    if (_impl->updating)
        _impl->pendingUpdates.push_back(std::move(entry));
    else
        _impl->insertUpdate(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (TargetState* state = _impl->find(target); state && state->update)
        _impl->removeUpdate(*state);
}

void Scheduler::pauseTarget(void* target)
{
    // A target with nothing scheduled has no state, so pausing it does nothing and isn't
    // remembered.
    if (TargetState* state = _impl->find(target))
        state->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    if (TargetState* state = _impl->find(target))
        state->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const
{
    const TargetState* state = _impl->find(target);
    return state && state->paused;
}

}  // namespace stage
