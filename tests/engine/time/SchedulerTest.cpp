// The scheduler on its own and through nodes: order, counts, pausing, and changes made from
// inside callbacks.

#include "TimeTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace stage::testing {
namespace {

using Log = std::vector<std::string>;

// Steps a scheduler of its own by calling update by hand, then compares what the callbacks logged
// or counted with the expected order and number. Targets are addresses that merely tell entries
// apart, and a key names a timer within its target. Several tests change the schedule from inside
// a callback, where entries must vanish or appear without upsetting the pass under way. The last
// test goes through nodes and the director's scheduler instead. Callbacks refer to locals of the
// test body, so no update may follow its return.
class SchedulerTest : public FrameTest {
protected:
    // A standalone scheduler with opaque targets.
    RefPtr<Scheduler> own = Scheduler::create();
    int a = 0, b = 0, c = 0;  // their addresses are the targets

    Scheduler::Callback logs(Log& log, std::string text)
    {
        // text is copied because the parameter dies on return; log is held by reference and must
        // outlive the timer.
        return [&log, text](float) { log.push_back(text); };
    }
    void every(void* target, const std::string& key, Scheduler::Callback callback, float interval = 0)
    {
        // With the default interval of 0 the callback runs in each update.
        own->schedule(callback, target, interval, Scheduler::kRepeatForever, 0, false, key);
    }
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimersInTheOrderScheduled)
{
    Log log;
    every(&a, "t1", logs(log, "timer a"));
    own->scheduleUpdate(&b, 5, false, logs(log, "update 5"));
    every(&b, "t2", logs(log, "timer b"));
    own->scheduleUpdate(&a, -1, false, logs(log, "update -1"));
    own->scheduleUpdate(&c, 5, false, logs(log, "update 5 later"));
    // Equal priorities keep the order in which they were scheduled, and updates go ahead of timers
    // although "t1" was scheduled first.
    own->update(kFrame);
    EXPECT_EQ(log, (Log{"update -1", "update 5", "update 5 later", "timer a", "timer b"}));
}

TEST_F(SchedulerTest, ReschedulingAnUpdateWithAnotherPriorityMovesIt)
{
    Log log;
    own->scheduleUpdate(&a, 0, false, logs(log, "a"));
    own->scheduleUpdate(&b, 1, false, logs(log, "b"));
    // Had this added a second entry, the log would read a, b, a.
    own->scheduleUpdate(&a, 2, false, logs(log, "a"));
    own->update(kFrame);
    EXPECT_EQ(log, (Log{"b", "a"}));
}

TEST_F(SchedulerTest, SchedulingTheSameKeyAgainChangesTheIntervalOfTheOneTimer)
{
    int calls = 0;
    every(&a, "key", [&](float) { ++calls; }, 1.0f);
    // The 0.5 s interval is taken over but the new callback is not: after 30 frames the old one
    // has counted 1, where the new one would have added 100.
    every(&a, "key", [&](float) { calls += 100; }, 0.5f);
    for (int i = 0; i < 30; ++i)
        own->update(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, ShortIntervalsFireAsOftenAsWholeIntervalsPassed)
{
    int calls = 0;
    every(&a, "fast", [&](float) { ++calls; }, 1 / 240.0f);  // four a frame
    for (int i = 0; i < 10; ++i)
        own->update(kFrame);
    EXPECT_EQ(calls, 40);
}

TEST_F(SchedulerTest, TimeScaleStretchesTime)
{
    int calls = 0;
    every(&a, "half", [&](float) { ++calls; }, 0.5f);
    // Each 1/60 s update now counts as 1/120 s, so 0.5 s takes 60 updates.
    own->setTimeScale(0.5f);
    for (int i = 0; i < 59; ++i)
        own->update(kFrame);
    EXPECT_EQ(calls, 0);
    own->update(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, PausedTargetsWaitAndKeepTheirTime)
{
    Log log;
    every(&a, "a", logs(log, "a"), 0.5f);
    own->scheduleUpdate(&a, 0, false, logs(log, "update"));
    every(&b, "b", logs(log, "b"), 0.5f);
    for (int i = 0; i < 20; ++i)
        own->update(kFrame);
    // The timer has 20 of its 30 frames behind it here. The pause holds that count, so 10 frames
    // after the resume complete the interval.
    own->pauseTarget(&a);
    EXPECT_TRUE(own->isTargetPaused(&a));
    log.clear();
    for (int i = 0; i < 100; ++i)
        own->update(kFrame);
    EXPECT_EQ(log, Log(4, "b"));  // frames 30, 60, 90, 120
    own->resumeTarget(&a);
    log.clear();
    for (int i = 0; i < 10; ++i)
        own->update(kFrame);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a"), 1);  // 20 + 10 frames: 0.5 s
    EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 10);
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackSkipsNoNeighbourAndRunsNoneTwice)
{
    Log log;
    every(&a, "first", logs(log, "first"));
    every(&a, "self", [&](float) {
        log.push_back("self");
        // The callback removes its own timer and then goes on using its captures, so the scheduler
        // must keep the callable until it returns.
        own->unschedule("self", &a);
        own->unschedule("next", &a);  // a later timer of the same target
    });
    every(&a, "next", logs(log, "next"));
    every(&b, "other", logs(log, "other"));
    own->update(kFrame);
    own->update(kFrame);
    EXPECT_EQ(log, (Log{"first", "self", "other", "first", "other"}));
}

TEST_F(SchedulerTest, UnschedulingAllOfTheTargetInsideItsCallbackIsSafe)
{
    Log log;
    own->scheduleUpdate(&a, 0, false, logs(log, "update"));
    every(&a, "wipe", [&](float) {
        log.push_back("wipe");
        own->unscheduleAllForTarget(&a);
        // The timer of this other target comes later in the same pass and must not run there
        // either.
        own->unscheduleAllForTarget(&b);
    });
    every(&a, "after", logs(log, "after"));
    every(&b, "b", logs(log, "b"));
    every(&c, "c", logs(log, "c"));
    own->update(kFrame);
    own->update(kFrame);
    EXPECT_EQ(log, (Log{"update", "wipe", "c", "c"}));
    EXPECT_FALSE(own->isScheduled("after", &a));
}

TEST_F(SchedulerTest, UpdateUnschedulingItselfAndItsNeighbourIsSafe)
{
    Log log;
    own->scheduleUpdate(&a, 0, false, [&](float) {
        log.push_back("a");
        own->unscheduleUpdate(&a);
        // The neighbour is next in line when it is removed, so the pass has to step over it and
        // still reach the third update.
        own->unscheduleUpdate(&b);
    });
    own->scheduleUpdate(&b, 1, false, logs(log, "b"));
    own->scheduleUpdate(&c, 2, false, logs(log, "c"));
    own->update(kFrame);
    own->update(kFrame);
    EXPECT_EQ(log, (Log{"a", "c", "c"}));
}

TEST_F(SchedulerTest, WhatIsScheduledInsideACallbackStartsCountingNextFrame)
{
    Log log;
    every(&a, "spawner", [&](float) {
        // Empty in the first call alone, since the spawner logs itself below; the three entries
        // are therefore scheduled once.
        if (log.empty()) {
            own->schedule(logs(log, "every frame"), &b, 0, Scheduler::kRepeatForever, 0, false, "new");
            own->scheduleUpdate(&c, -5, false, logs(log, "update"));
            // Counting starts in frame 2, so two frames are full in frame 3.
            own->schedule(logs(log, "after 2 frames"), &c, 2 * kFrame, 0, 0, false, "later");
        }
        log.push_back("spawner");
    });
    own->update(kFrame);
    EXPECT_EQ(log, (Log{"spawner"}));
    own->update(kFrame);
    own->update(kFrame);
    EXPECT_EQ(log, (Log{"spawner", "update", "spawner", "every frame", "update", "spawner", "every frame", "after 2 frames"}));
}

TEST_F(SchedulerTest, ALastCallMayScheduleItsOwnKeyAgain)
{
    int calls = 0;
    // A std::function, as a lambda cannot name an auto variable in its own initialiser.
    std::function<void(float)> again = [&](float) {
        // The timer is in its last call while its key is scheduled anew. Were it dropped by key
        // afterwards, the new one would go with it and calls would stop at 1.
        if (++calls < 3)
            own->schedule(again, &a, 0, 0, 0.1f, false, "again");
    };
    own->schedule(again, &a, 0, 0, 0.1f, false, "again");
    for (int i = 0; i < 60; ++i)
        own->update(kFrame);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(own->isScheduled("again", &a));
}

TEST_F(SchedulerTest, CallbacksGetTheTimeSinceTheirLastCall)
{
    std::vector<float> given;
    own->schedule([&](float dt) { given.push_back(dt); }, &a, 0.5f, 1, 0.25f, false, "timed");
    own->schedule([&](float dt) { given.push_back(dt); }, &b, 0, 0, 0, false, "frame");
    for (int i = 0; i < 60; ++i)
        own->update(kFrame);
    // The every-frame entry fires in frame 1, the other in frame 15 after its delay and in frame
    // 45 after its interval. The values are compared exactly, so a dt summed up from frames could
    // fail by a rounding error.
    EXPECT_EQ(given, (std::vector<float>{kFrame, 0.25f, 0.5f}));
}

TEST_F(SchedulerTest, TimersOfANodeWaitUntilItRuns)
{
    Node* node = stoppedNode();
    int calls = 0, updates = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    struct Counter : Node {
        int* updates = nullptr;
        void update(float) override { ++*updates; }
    };
    auto* counter = makeAutoreleased<Counter>();
    counter->updates = &updates;
    // Has to come before runFrames: a frame drains the autorelease pool, and from then on the
    // parent is what keeps the counter alive.
    node->addChild(counter);
    counter->scheduleUpdate();
    runFrames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 0);
    // Entering the parent starts the child's update too. The five frames spent waiting are not
    // made up for: both counts reach 5, not 10.
    node->onEnter();
    runFrames(5);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(updates, 5);
    node->onExit();
    runFrames(5);
    EXPECT_EQ(calls, 5);
    node->cleanup();
    EXPECT_FALSE(node->isScheduled("tick"));
}

}  // namespace
}  // namespace stage::testing
