// What the actions do to their targets: paths, reverses, turns, colours, visibility.

#include "TimeTestSupport.h"
#include "time/Actions.h"

#include <functional>
#include <string>
#include <vector>

namespace stage::testing {
namespace {

using Log = std::vector<std::string>;

// Evaluates `actual` once and names the failing axis. The do/while makes the two checks one
// statement, so the macro also works as the body of an unbraced if.
#define EXPECT_VEC2_NEAR(actual, x_, y_)                 \
    do {                                                 \
        const Vec2 v_ = (actual);                        \
        EXPECT_NEAR(v_.x, (x_), 1e-3f) << "x of " #actual; \
        EXPECT_NEAR(v_.y, (y_), 1e-3f) << "y of " #actual; \
    } while (0)

class ActionsTest : public FrameTest {
protected:
    // A running node at (10, 20), scale 1, rotation 0, colour (100, 150, 200).
    Node* startNode()
    {
        Node* node = runningNode();
        // A start away from the origin tells a relative move apart from an absolute one with the
        // same numbers.
        node->setPosition(10, 20);
        node->setColor({100, 150, 200});
        return node;
    }
};

// --- reverses --------------------------------------------------------------------------------------

struct ReverseCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters and
    // digits.
    std::string name;
    // A factory rather than an action: the cases are built when the tests are registered, while
    // the action is created inside the test that runs it.
    std::function<FiniteTimeAction*()> make;
};

std::ostream& operator<<(std::ostream& out, const ReverseCase& c) { return out << c.name; }

class ReverseRoundTrip : public ActionsTest, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReverseRoundTrip, ReverseBringsTheTargetBack)
{
    Node* node = startNode();
    FiniteTimeAction* action = GetParam().make();
    // Taken before the action has run, so the reverse cannot rely on anything the action learns at
    // its start.
    FiniteTimeAction* back = action->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDuration(), action->getDuration());
    node->runAction(Sequence::create(action, back, nullptr));
    runFrames(30);
    // Without this check a pair of actions that both do nothing would pass as a perfect round
    // trip.
    const bool moved = node->getPosition() != Vec2{10, 20} || node->getScaleX() != 1 || node->getScaleY() != 1 ||
                       node->getRotation() != 0 || node->getColor() != Color3B{100, 150, 200};
    EXPECT_TRUE(moved) << "the action itself should change something";
    runFrames(30);
    EXPECT_VEC2_NEAR(node->getPosition(), 10, 20);
    EXPECT_NEAR(node->getScaleX(), 1, 1e-5f);
    EXPECT_NEAR(node->getScaleY(), 1, 1e-5f);
    EXPECT_NEAR(node->getRotation(), 0, 1e-4f);
    EXPECT_EQ(node->getColor(), (Color3B{100, 150, 200}));
}

// Each action lasts half a second, which the frame counts of the test rely on: the Sequence has
// 0.2 + 0.1 + 0.2, the Repeat 4 × 0.125, and the Spawn takes the length of its longest part.
// TintBy goes from (100, 150, 200) to (150, 50, 220), so no channel leaves 0 to 255 and clamping
// cannot spoil the way back.
INSTANTIATE_TEST_SUITE_P(
    Actions, ReverseRoundTrip,
    ::testing::Values(
        ReverseCase{"MoveBy", [] { return MoveBy::create(0.5f, {40, -30}); }},
        ReverseCase{"ScaleBy", [] { return ScaleBy::create(0.5f, 3); }},
        ReverseCase{"ScaleByXY", [] { return ScaleBy::create(0.5f, 2, 0.25f); }},
        ReverseCase{"RotateBy", [] { return RotateBy::create(0.5f, 270); }},
        ReverseCase{"JumpBy", [] { return JumpBy::create(0.5f, {50, 5}, 30, 3); }},
        ReverseCase{"BezierBy", [] { return BezierBy::create(0.5f, {{60, 0}, {0, 80}, {60, 80}}); }},
        ReverseCase{"TintBy", [] { return TintBy::create(0.5f, 50, -100, 20); }},
        ReverseCase{"Sequence", [] { return Sequence::create(MoveBy::create(0.2f, {40, 0}), ScaleBy::create(0.1f, 2), RotateBy::create(0.2f, 90), nullptr); }},
        ReverseCase{"Spawn", [] { return Spawn::create(MoveBy::create(0.5f, {40, 0}), ScaleBy::create(0.2f, 2), nullptr); }},
        ReverseCase{"Repeat", [] { return Repeat::create(MoveBy::create(0.125f, {10, 5}), 4); }},
        ReverseCase{"Eased", [] { return EaseBackIn::create(MoveBy::create(0.5f, {40, 0})); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionsTest, SequenceReverseRunsTheReversedPartsBackwards)
{
    Log log;
    auto logs = [&log](std::string text) { return CallFunc::create([&log, text] { log.push_back(text); }); };
    Node* node = startNode();
    // Reversed, the order is "b", delay, "a". The instant "b" runs in the first frame, and "a"
    // follows in the sixth, when the 0.1 s are over.
    node->runAction(Sequence::create(logs("a"), DelayTime::create(0.1f), logs("b"), nullptr)->reverse());
    runFrames(1);
    EXPECT_EQ(log, (Log{"b"}));
    runFrames(5);
    EXPECT_EQ(log, (Log{"b", "a"}));
}

TEST_F(ActionsTest, SpawnReverseEndsTogether)
{
    Node* node = startNode();
    // Forwards, the short move ends at half time and then waits; reversed, that wait has to come
    // first. From (10, 20) the long move alone gives x = 10 - 30 = -20 at frame 30, and at the end
    // both give (10 - 60, 20 - 30) = (-50, -10).
    Spawn* spawn = Spawn::create(MoveBy::create(1.0f, {60, 0}), MoveBy::create(0.5f, {0, 30}), nullptr);
    node->runAction(spawn->reverse());
    runFrames(30);  // the shorter move waits its half second
    EXPECT_VEC2_NEAR(node->getPosition(), -20, 20);
    runFrames(30);
    EXPECT_VEC2_NEAR(node->getPosition(), -50, -10);
}

TEST_F(ActionsTest, AbsoluteActionsHaveNoReverse)
{
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    // One part without a reverse leaves the whole sequence without one, even though the MoveBy
    // could be reversed.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), MoveTo::create(1, {}), nullptr)->reverse(), nullptr);
    // Reversing an ease also swaps its curve, In for Out, so that the way back retraces the bend
    // of the way there.
    EXPECT_NE(dynamic_cast<EaseBackOut*>(EaseBackIn::create(MoveBy::create(1, {}))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
}

// --- paths -----------------------------------------------------------------------------------------

struct JumpCase {
    int jumps;
    // Divided by 60 this is the progress of the jump.
    int frame;  // of a one-second jump by (120, 0) at 50 points high
    float x, y;
};

class JumpHeights : public ActionsTest, public ::testing::WithParamInterface<JumpCase> {};

// With f as the fraction of the current hop, the height is 50 × 4f(1 - f). One jump at frame 15
// has f = 0.25 and height 37.5. Three jumps at frame 10 have progress 1/6 and f = 0.5, so x is 20
// and the height the full 50. Two jumps at frame 30 are between hops, at height 0.
TEST_P(JumpHeights, FollowParabolicHops)
{
    Node* node = runningNode();
    node->runAction(JumpBy::create(1.0f, {120, 0}, 50, GetParam().jumps));
    runFrames(GetParam().frame);
    EXPECT_VEC2_NEAR(node->getPosition(), GetParam().x, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Actions, JumpHeights,
                         ::testing::Values(JumpCase{1, 30, 60, 50}, JumpCase{1, 15, 30, 37.5f}, JumpCase{2, 15, 30, 50},
                                           JumpCase{2, 30, 60, 0}, JumpCase{3, 10, 20, 50}, JumpCase{1, 60, 120, 0}));

TEST_F(ActionsTest, AbsolutePathsLandExactlyOnTheirEnds)
{
    // These coordinates have no exact binary form, so adding a difference to the start could miss
    // them by a rounding error. The checks below compare exactly.
    const Vec2 end{77.7f, -12.3f};
    Node* jumper = startNode();
    Node* curver = startNode();
    jumper->runAction(JumpTo::create(0.5f, end, 40, 2));
    // The end point comes first in the braces, before the two control points.
    curver->runAction(BezierTo::create(0.5f, {end, {0, 300}, {300, 300}}));
    runFrames(30);
    EXPECT_EQ(jumper->getPosition(), end);
    EXPECT_EQ(curver->getPosition(), end);
}

TEST_F(ActionsTest, BezierPassesBetweenItsControlPoints)
{
    Node* node = startNode();
    node->runAction(BezierBy::create(1.0f, {{100, 0}, {0, 100}, {100, 100}}));
    // At progress 0.5 the controls weigh 0.375 each and the end 0.125. This gives x = 37.5 + 12.5
    // = 50 and y = 37.5 + 37.5 = 75, added to the start (10, 20).
    runFrames(30);
    EXPECT_VEC2_NEAR(node->getPosition(), 60, 95);
    runFrames(30);
    EXPECT_EQ(node->getPosition(), (Vec2{110, 20}));
}

TEST_F(ActionsTest, MovesRunningTogetherAddUp)
{
    Node* node = startNode();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 30}));
    node->runAction(JumpBy::create(1.0f, {0, 0}, 10, 1));
    // Each action must add its own change instead of writing a position worked out from its start,
    // or the last to step would erase the others. At frame 30, x is 10 + 30, and y is 20 + 30 from
    // the finished move + 10 from the top of the jump.
    runFrames(30);
    EXPECT_VEC2_NEAR(node->getPosition(), 40, 60);
    runFrames(30);
    EXPECT_VEC2_NEAR(node->getPosition(), 70, 50);
}

TEST_F(ActionsTest, RepeatRestartsRelativeActionsFromWhereTheyEnded)
{
    Node* node = startNode();
    node->runAction(Repeat::create(MoveBy::create(0.5f, {10, 0}), 4));
    // 105 frames are three full rounds of 30 and half of the fourth, so x is 10 + 30 + 5. Rounds
    // that began again from the first start would give 15.
    runFrames(105);
    EXPECT_VEC2_NEAR(node->getPosition(), 45, 20);
    runFrames(15);
    EXPECT_VEC2_NEAR(node->getPosition(), 50, 20);
}

// --- turns -----------------------------------------------------------------------------------------

struct TurnCase {
    float from, to;
    // May lie outside 0 to 360, since the angle runs on from `from` without wrapping: 350 to 10
    // passes 360.
    float halfway;  // after half of a one-second RotateTo
};

class RotateToShortestWay : public ActionsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateToShortestWay, TurnsAtMostHalfAWayAndEndsOnTheAngle)
{
    Node* node = runningNode();
    node->setRotation(GetParam().from);
    node->runAction(RotateTo::create(1.0f, GetParam().to));
    runFrames(30);
    EXPECT_NEAR(node->getRotation(), GetParam().halfway, 1e-3f);
    // A RotateTo given one angle turns both axes alike.
    EXPECT_NEAR(node->getRotationSkewY(), GetParam().halfway, 1e-3f);
    runFrames(30);
    // The end is the angle asked for, not an equal one a full turn away: the turn from 350 to 10
    // reads 360 halfway but 10 at the end, not 370.
    EXPECT_EQ(node->getRotation(), GetParam().to);
}

// 0 to 270 goes back by 90, so it is at -45 halfway. 720 to 90 goes forward by 90 and keeps its
// two full turns, so it is at 765. Equal angles do not turn at all.
INSTANTIATE_TEST_SUITE_P(Actions, RotateToShortestWay,
                         ::testing::Values(TurnCase{0, 90, 45}, TurnCase{350, 10, 360}, TurnCase{10, 350, 0},
                                           TurnCase{0, 270, -45}, TurnCase{-170, 170, -180}, TurnCase{720, 90, 765},
                                           TurnCase{45, 45, 45}));

TEST_F(ActionsTest, RotateByTurnsClockwiseByTheAngle)
{
    Node* node = runningNode();
    // The two angles drive the two axes separately, and neither is cut to the shortest way: 540
    // stays one and a half turns.
    node->runAction(RotateBy::create(1.0f, 540, -90));
    runFrames(60);
    EXPECT_NEAR(node->getRotationSkewX(), 540, 1e-3f);
    EXPECT_NEAR(node->getRotationSkewY(), -90, 1e-3f);
}

// --- appearance ------------------------------------------------------------------------------------

TEST_F(ActionsTest, FadesAndTintsInterpolateAndLandExactly)
{
    Node* node = startNode();
    node->runAction(FadeTo::create(0.5f, 101));
    node->runAction(TintTo::create(0.5f, Color3B{0, 250, 201}));
    // Halfway from 255 to 101 is 178. The blue channel, at 200.5 between 200 and 201, shows that
    // values are rounded and not cut off.
    runFrames(15);
    EXPECT_EQ(node->getOpacity(), 178);
    EXPECT_EQ(node->getColor(), (Color3B{50, 200, 201}));
    runFrames(15);
    EXPECT_EQ(node->getOpacity(), 101);
    EXPECT_EQ(node->getColor(), (Color3B{0, 250, 201}));
    // The fade takes the first 15 frames and the tint the next 15, during which the FadeIn below
    // also runs. The tint starts from (0, 250, 201), so red would reach 300 and green -50, beyond
    // both ends of the range.
    node->runAction(Sequence::create(FadeOut::create(0.25f), TintBy::create(0.25f, 300, -300, 0), nullptr));
    runFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeIn::create(0.1f));
    runFrames(15);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), (Color3B{255, 0, 201}));  // clamped
}

TEST_F(ActionsTest, BlinkTogglesAndEndsAsItStarted)
{
    for (bool visible : {true, false}) {
        Node* node = runningNode();
        node->setVisible(visible);
        // Each of the two blinks takes 30 frames, 15 hidden and then 15 shown, whatever the node
        // was before. Only the end of the action brings back the starting state, so a hidden node
        // shows up in between and ends hidden.
        node->runAction(Blink::create(1.0f, 2));
        std::vector<bool> seen;
        for (int frames : {10, 10, 20}) {  // to frames 10, 20, 40: a hidden, a shown, a hidden half
            runFrames(frames);
            seen.push_back(node->isVisible());
        }
        EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
        runFrames(20);
        EXPECT_EQ(node->isVisible(), visible);
    }
}

// --- instants --------------------------------------------------------------------------------------

struct InstantCase {
    std::string name;
    std::function<ActionInstant*()> make;
    // Must be false for a node fresh from startNode, as the test checks it before and after the
    // first frame.
    std::function<bool(Node*)> applied;
};

std::ostream& operator<<(std::ostream& out, const InstantCase& c) { return out << c.name; }

class Instants : public ActionsTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(Instants, ApplyOnTheFirstFrame)
{
    Node* node = startNode();
    node->runAction(GetParam().make());
    // runAction alone must not apply the action; even an instant waits for the manager's next
    // step.
    EXPECT_FALSE(GetParam().applied(node));
    runFrames(1);
    EXPECT_TRUE(GetParam().applied(node));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Shared by the two lambdas of the CallFuncN case. The factory resets it, so the check before the
// first frame cannot meet a node left by an earlier run.
Node* calledWith = nullptr;

// The start node is visible, so the first three cases can all be seen by its hiding. A plain Show
// would change nothing here and is tested through its reverse.
INSTANTIATE_TEST_SUITE_P(
    Actions, Instants,
    ::testing::Values(InstantCase{"Hide", [] { return Hide::create(); }, [](Node* n) { return !n->isVisible(); }},
                      InstantCase{"ShowReversed", [] { return Show::create()->reverse(); }, [](Node* n) { return !n->isVisible(); }},
                      InstantCase{"Toggle", [] { return ToggleVisibility::create(); }, [](Node* n) { return !n->isVisible(); }},
                      InstantCase{"Place", [] { return Place::create({5, 6}); }, [](Node* n) { return n->getPosition() == Vec2{5, 6}; }},
                      InstantCase{"CallFuncN", [] { calledWith = nullptr; return CallFuncN::create([](Node* n) { calledWith = n; }); },
                                  [](Node* n) { return calledWith == n; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionsTest, InstantsInsideASpawnRunOnce)
{
    int calls = 0;
    Node* node = startNode();
    // The spawn goes on for 30 frames, long after the instant has done its work. The 40 frames
    // cover all of them and some beyond, so a repeated call would be counted.
    node->runAction(Spawn::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; }), nullptr));
    runFrames(40);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, ClonesRunIndependently)
{
    Sequence* original = Sequence::create(MoveBy::create(0.25f, {10, 0}), ScaleTo::create(0.25f, 2), nullptr);
    Node* first = startNode();
    Node* second = startNode();
    second->setPosition(0, 0);
    first->runAction(original);
    // An action serves one target at a time, so the second node needs a copy. It is cloned after
    // the original was put to work and must still start from its own node: 0 + 10, not 10 + 10.
    second->runAction(original->clone());
    runFrames(30);
    EXPECT_VEC2_NEAR(first->getPosition(), 20, 20);
    EXPECT_VEC2_NEAR(second->getPosition(), 10, 0);
    EXPECT_EQ(first->getScale(), 2);
    EXPECT_EQ(second->getScale(), 2);
}

// --- game subclasses -------------------------------------------------------------------------------

// Written as ActionInterval.h tells game code to.
class Pulse : public ActionInterval {
public:
    static Pulse* create(float duration)
    {
        // The caller gets no reference of its own; a RefPtr or a running action has to keep the
        // object beyond the next drain.
        auto* pulse = makeAutoreleased<Pulse>();
        pulse->initWithDuration(duration);
        return pulse;
    }
    // Passes on the duration only. The start scale belongs to a run and is read again when the
    // clone starts.
    Pulse* clone() const override { return create(getDuration()); }
    void startWithTarget(Node* target) override
    {
        // Called first so that the base class can set up the run, including the `_target` that
        // update uses.
        ActionInterval::startWithTarget(target);
        // Read at the start and not at creation, so changes made by earlier parts of a sequence
        // count.
        _startScale = target->getScale();
    }
    void update(float progress) override
    {
        _target->setScale(lerp(_startScale, 2, progress));
        lastElapsed = getElapsed();
    }
    // Lets the test tell whether the action was stepped by the clock or only handed a progress.
    float lastElapsed = 0;

private:
    float _startScale = 1;
};

TEST_F(ActionsTest, AGameSubclassRunsOnTheFrameClockInsideSequencesAndEases)
{
    Node* node = startNode();
    RefPtr<Pulse> pulse = Pulse::create(0.5f);
    EXPECT_EQ(pulse->reverse(), nullptr);
    int calls = 0;
    node->runAction(Sequence::create(EaseSineInOut::create(pulse), CallFunc::create([&] { ++calls; }), nullptr));
    // Half of the 30 frames; the sine in-out curve is 0.5 there, so the scale is halfway from 1 to
    // 2.
    runFrames(15);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-5f);
    EXPECT_NEAR(pulse->lastElapsed, 0, 1e-6f);  // driven by progress from the ease, not stepped
    runFrames(14);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(calls, 1);

    // The node's scale is already 2, so this run changes nothing visible. What counts is the
    // elapsed time: stepped directly, six frames give 0.1 s.
    RefPtr<Pulse> alone = Pulse::create(0.25f);
    node->runAction(alone);
    runFrames(6);
    EXPECT_NEAR(alone->lastElapsed, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace stage::testing
