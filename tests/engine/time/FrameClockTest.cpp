// Every timing lands on the exact frame of the 1/60 s clock.

#include "TimeTestSupport.h"
#include "time/Actions.h"

#include <functional>
#include <string>

namespace stage::testing {
namespace {

// Checks in which 1/60 s frame actions and node timers take effect. Two parameterised suites run a
// table through one body: the first puts a callback behind an action and looks for it in the
// expected frame, the second records the frames of a timer's calls. The single tests cover exact
// end positions, the first step, endless repetition and speed. Time moves when a test calls
// runFrames, so the action or timer is started first; several tests also look one frame early to
// show that nothing came too soon.
struct EndFrameCase {
    std::string name;
    // A factory, because the table is built before the tests run and the action is to be created
    // inside the test that runs it.
    std::function<FiniteTimeAction*()> make;
    int frame;  // the frame in which the action has finished
};

std::ostream& operator<<(std::ostream& out, const EndFrameCase& c) { return out << c.name; }

class ActionEndFrame : public FrameTest, public ::testing::WithParamInterface<EndFrameCase> {};

TEST_P(ActionEndFrame, CallsBackInItsLastFrameAndNotBefore)
{
    Node* node = runningNode();
    int calls = 0;
    // CallFunc takes no time of its own, so it is called in the very frame in which the action
    // before it ends. The nullptr closes the argument list.
    node->runAction(Sequence::create(GetParam().make(), CallFunc::create([&] { ++calls; }), nullptr));
    // For Instant this runs 0 frames, so the check below shows that runAction by itself calls
    // nothing.
    runFrames(GetParam().frame - 1);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    runFrames(3);
    EXPECT_EQ(calls, 1);
}

const Vec2 kFar{300, 200};

// Frames are seconds times 60: 0.7 s gives 42, and six rounds of 0.1 + 0.15 s give 1.5 s, so 90.
// Spawn lasts as long as its longest part, 0.5 s, so 30.
INSTANTIATE_TEST_SUITE_P(
    Frames, ActionEndFrame,
    ::testing::Values(
        EndFrameCase{"MoveTo", [] { return MoveTo::create(0.5f, kFar); }, 30},
        EndFrameCase{"TwoHalves", [] { return Sequence::create(MoveTo::create(0.25f, kFar), MoveTo::create(0.25f, {}), nullptr); }, 30},
        EndFrameCase{"Thirds", [] { return Sequence::create(DelayTime::create(1 / 3.0f), DelayTime::create(1 / 3.0f), DelayTime::create(1 / 3.0f), nullptr); }, 60},
        EndFrameCase{"NestedSequences", [] { return Sequence::create(Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.2f), nullptr), DelayTime::create(0.2f), nullptr); }, 30},
        EndFrameCase{"SpawnLongest", [] { return Spawn::create(DelayTime::create(0.25f), MoveBy::create(0.5f, kFar), nullptr); }, 30},
        EndFrameCase{"RepeatFour", [] { return Repeat::create(MoveBy::create(0.5f, kFar), 4); }, 120},
        EndFrameCase{"RepeatOfSequence", [] { return Repeat::create(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.15f, kFar), nullptr), 6); }, 90},
        EndFrameCase{"Eased", [] { return EaseElasticOut::create(MoveTo::create(0.5f, kFar)); }, 30},
        EndFrameCase{"OddDuration", [] { return DelayTime::create(0.7f); }, 42},
        // 241/60 rounds up to a float above the sum of 241 frames.
        EndFrameCase{"DurationAboveTheFrameSum", [] { return DelayTime::create(241 / 60.0f); }, 241},
        EndFrameCase{"Instant", [] { return Place::create(kFar); }, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(FrameTest, MoveToLandsExactlyOnItsTarget)
{
    Node* node = runningNode();
    // These decimals have no exact float form, so adding a difference to the start could miss the
    // target by a rounding error.
    node->setPosition(0.1f, 0.7f);
    const Vec2 target{123.456f, -0.3f};
    node->runAction(MoveTo::create(0.5f, target));
    runFrames(29);
    EXPECT_NE(node->getPosition(), target);
    runFrames(1);
    EXPECT_EQ(node->getPosition(), target);
}

TEST_F(FrameTest, FirstStepUsesTheWholeFrame)
{
    Node* node = runningNode();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // 60 units in 1 s are 1 unit a frame; a first step that merely started the clock would leave
    // the node at 0.
    runFrames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
}

TEST_F(FrameTest, RepeatForeverRestartsOnTheFrameWithoutDrift)
{
    Node* node = runningNode();
    int rounds = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; }), nullptr)));
    // A round of 0.25 s is 15 frames, so 40 rounds need 600. Losing a single frame on the way
    // would push the last call past the 600th.
    runFrames(15 * 40 - 1);
    EXPECT_EQ(rounds, 39);
    runFrames(1);
    EXPECT_EQ(rounds, 40);
}

TEST_F(FrameTest, SpeedScalesTheFrameClock)
{
    Node* node = runningNode();
    int calls = 0;
    node->runAction(Speed::create(Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { ++calls; }), nullptr), 2));
    runFrames(29);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
}

// (interval, repeat, delay) → the frames in which the timer fires, within the first 250 frames.
struct TimerCase {
    std::string name;
    float interval;
    // Calls after the first: 2 gives three calls.
    unsigned repeat;
    // Above 0 it stands in for the first interval: 0.1 s and then steps of 0.5 s give 6, 36, 66.
    float delay;
    std::vector<int> frames;
};

std::ostream& operator<<(std::ostream& out, const TimerCase& c) { return out << c.name; }

class TimerFrames : public FrameTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerFrames, FireOnTheirFrames)
{
    Node* node = runningNode();
    std::vector<int> fired;
    int frame = 0;
    const TimerCase& c = GetParam();
    // The callback reads the loop's counter by reference, so a call made by schedule itself would
    // be logged as frame 0.
    node->schedule([&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, "timer");
    for (frame = 1; frame <= 250; ++frame)
        runFrames(1);
    EXPECT_EQ(fired, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TimerFrames,
    ::testing::Values(TimerCase{"Interval", 0.8f, Node::kRepeatForever, 0, {48, 96, 144, 192, 240}},
                      TimerCase{"IntervalAboveTheFrameSum", 241 / 60.0f, 0, 0, {241}},
                      TimerCase{"Once", 0, 0, 0.4f, {24}},
                      TimerCase{"RepeatTwice", 0.5f, 2, 0, {30, 60, 90}},
                      TimerCase{"DelayThenInterval", 0.5f, 2, 0.1f, {6, 36, 66}},
                      TimerCase{"EveryFrameAfterDelay", 0, 3, 1.0f, {60, 61, 62, 63}},
                      TimerCase{"EveryFrame", 0, 2, 0, {1, 2, 3}}),
    [](const auto& info) { return info.param.name; });

TEST_F(FrameTest, ScheduleOnceFiresOnceInItsFrame)
{
    Node* node = runningNode();
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.4f, "once");
    runFrames(23);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    runFrames(60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace stage::testing
