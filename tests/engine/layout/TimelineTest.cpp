/*
 * Checks the timeline that animates a layout's nodes: its frame clock, its callbacks and events,
 * and the values it puts on nodes between keyframes. The main fixture loads one animated document,
 * puts its root in the running scene and runs the timeline on that root; tests then start playback
 * and advance the stage step by step, one step being one frame at normal speed. A second,
 * parameterised fixture builds a tiny document for each easing curve and compares every frame with
 * the curve function itself.
 */
#include "LayoutTestSupport.h"

#include "layout/ActionTimeline.h"
#include "layout/LayoutReader.h"
#include "scene/Sprite.h"
#include "time/Ease.h"

#include <gmock/gmock.h>

#include <cmath>

namespace stage {
namespace {

using namespace layouttest;

::testing::AssertionResult near(Vec2 actual, Vec2 expected)
{
    // Interpolated positions carry rounding errors, so they are compared within 0.001; values that
    // lie on a keyframe are compared exactly elsewhere.
    if (actual.fuzzyEquals(expected, 1e-3f))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") expected (" << expected.x << ", "
                                         << expected.y << ")";
}

// "box" slides right during "in" (0..60) and up during "out" (60..90); "lamp" blinks in "blink".
const char* kAnimated = R"({
  "root": {"name": "root", "children": [
    {"type": "Sprite", "name": "box", "picture": "box.png"},
    {"type": "Node", "name": "lamp", "visible": false},
    {"type": "Node", "name": "shelf", "children": [{"type": "Node", "name": "box", "position": [7, 7]}]}
  ]},
  "timeline": {
    "fps": 60,
    "animations": [{"name": "in", "start": 0, "end": 60}, {"name": "out", "start": 60, "end": 90},
                   {"name": "blink", "start": 100, "end": 110}],
    "tracks": [
      {"node": "box", "property": "position", "keyframes": [
        {"frame": 0, "value": [0, 0]}, {"frame": 60, "value": [600, 0]}, {"frame": 90, "value": [600, 300]}]},
      {"node": "box", "property": "opacity", "keyframes": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255}]},
      {"node": "box", "property": "color", "keyframes": [
        {"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [100, 200, 250]}]},
      {"node": "lamp", "property": "visible", "keyframes": [
        {"frame": 100, "value": true}, {"frame": 105, "value": false}]},
      {"node": "box", "property": "frame", "keyframes": [
        {"frame": 100, "value": "box_lit.png"}, {"frame": 105, "value": "box.png"}]},
      {"node": "shelf/box", "property": "scale", "keyframes": [{"frame": 0, "value": 1}, {"frame": 60, "value": [3, 2]}]},
      {"node": "lamp", "property": "event", "keyframes": [
        {"frame": 0, "value": "start"}, {"frame": 30, "value": "half"}, {"frame": 60, "value": "end"}]}
    ]
  }
})";

// Holds a loaded layout with its timeline attached but not yet playing, so each test chooses what
// to start. The raw pointers are borrowed: the scene keeps the tree alive until the base class
// tears the stage down.
class TimelineTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        writePicture("box.png", 10, 10);
        writePicture("box_lit.png", 20, 20);
        writeAsset("Anim.csb", kAnimated);
        // Reads nodes and timeline from the same document in one call; the two are still separate
        // objects until the action is run on the root.
        LayoutReader::Layout layout = LayoutReader::createLayout("Anim.csb");
        ASSERT_NE(layout.root, nullptr);
        ASSERT_NE(layout.timeline, nullptr);
        root = layout.root;
        timeline = layout.timeline;
        scene->addChild(root);
        // Running the timeline as an action on the root ties its tracks to nodes below that root
        // and lets the stage advance it.
        root->runAction(timeline);
        // There are two nodes named box. This takes the root's direct child, the sprite, not the
        // plain node on the shelf.
        box = dynamic_cast<Sprite*>(root->getChildByName("box"));
        lamp = root->getChildByName("lamp");
        ASSERT_NE(box, nullptr);
    }

    // Counts the last-frame callbacks.
    void countEnds() { timeline->setLastFrameCallFunc([this] { ++ends; }); }

    Node* root = nullptr;
    ActionTimeline* timeline = nullptr;
    Sprite* box = nullptr;
    Node* lamp = nullptr;
    int ends = 0;
};

TEST_F(TimelineTest, AnAnimationEndsOnItsLastFrameAndCallsBackOncePerPlay)
{
    countEnds();
    // Play shows the first frame at once, so the checks below hold before any step.
    timeline->play("in", false);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));

    // The animation covers frames 0 to 60, so 59 steps leave it one short: still playing, with no
    // callback yet.
    stage->step(59);
    EXPECT_EQ(timeline->getCurrentFrame(), 59);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(ends, 0);

    stage->step();
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(box->getPosition(), Vec2(600, 0));
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(ends, 1);

    // Once ended, further steps neither move the frame nor repeat the callback; only a new play
    // makes it due again.
    stage->step(30);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(ends, 1);

    timeline->play("in", false);
    stage->step(60);
    EXPECT_EQ(ends, 2);
}

// The step scene base's hook: it clears itself, then runs what was stored once.
TEST_F(TimelineTest, ACallbackMayReplaceOrClearItselfWhileItRuns)
{
    std::vector<std::string> calls;
    // The callback is replaced from within itself, so the timeline must keep the running function
    // alive until it returns, even though another one has taken its place.
    timeline->setLastFrameCallFunc([&] {
        calls.push_back("in ended");
        timeline->setLastFrameCallFunc([&] {
            calls.push_back("out ended");
            timeline->clearLastFrameCallFunc();
        });
        // Starting the next animation from the callback must not be undone when the ending one
        // finishes its step: the timeline is still playing afterwards and stands at frame 60,
        // where "out" begins.
        timeline->play("out", false);
    });
    timeline->play("in", false);
    stage->step(60);
    EXPECT_THAT(calls, ::testing::ElementsAre("in ended"));
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 60);

    stage->step(30);
    EXPECT_THAT(calls, ::testing::ElementsAre("in ended", "out ended"));
    EXPECT_EQ(box->getPosition(), Vec2(600, 300));

    // The second callback cleared itself, so another full run of "out" adds no entry.
    timeline->play("out", false);
    stage->step(30);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TimelineTest, ALoopCallsBackOnceARoundAndGoesOnFromItsStart)
{
    countEnds();
    timeline->play("in", true);
    // The step that completes a round still shows the last frame, with the box at 600; the wrap
    // becomes visible only on the next step.
    stage->step(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(box->getPosition(), Vec2(600, 0));
    // The last frame and the first share one step, so a round takes 60 steps and not 61. This step
    // shows frame 1, where the box is at 600 / 60 = 10.
    stage->step();
    EXPECT_EQ(timeline->getCurrentFrame(), 1);
    EXPECT_TRUE(near(box->getPosition(), {10, 0}));
    stage->step(59);
    EXPECT_EQ(ends, 2);
    // The steps now total 60 + 1 + 59 + 120 = 240, which makes four rounds of 60.
    stage->step(120);
    EXPECT_EQ(ends, 4);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, GotoFrameAndPauseShowsThatFrameUntilResumed)
{
    // Frame 30 is halfway to the keyframe at 60, so x is 300, and it is exactly the opacity
    // track's last keyframe, so opacity is 255.
    timeline->gotoFrameAndPause(30);
    EXPECT_EQ(box->getPosition(), Vec2(300, 0));
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_FALSE(timeline->isPlaying());
    stage->step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);

    // Resuming goes on from the frame shown: ten steps lead from 30 to 40, where x is 600 × 40 /
    // 60 = 400.
    timeline->resume();
    stage->step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    timeline->pause();
    stage->step(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    EXPECT_TRUE(near(box->getPosition(), {400, 0}));
}

TEST_F(TimelineTest, TimeSpeedScalesTheFrameClock)
{
    countEnds();
    timeline->setTimeSpeed(2);
    timeline->play("in", false);
    // At twice the speed, 15 steps cover 30 frames, so the 60 frames end after 30 steps, with one
    // callback.
    stage->step(15);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    stage->step(15);
    EXPECT_EQ(ends, 1);
    // A negative speed is raised to 0, so the timeline cannot be made to run backwards this way.
    timeline->setTimeSpeed(-1);
    EXPECT_EQ(timeline->getTimeSpeed(), 0);
}

// How the bouquet scene finds where a flower starts: the position keyframe of the node at the
// animation's first frame.
TEST_F(TimelineTest, KeyframeLookupFindsANodesPositionAtAnAnimationsStart)
{
    // Walks every keyframe of every track and returns the first that matches node, frame and
    // property together. The result is empty when the animation is unknown or the node has no
    // position keyframe exactly on its first frame.
    auto positionAtStart = [&](const std::string& nodeName, const std::string& animationName) -> std::optional<Vec2> {
        const TimelineAnimation* animation = timeline->getAnimation(animationName);
        if (!animation)
            return std::nullopt;
        for (const TimelineTrack& track : timeline->getTracks())
            for (const Keyframe& keyframe : track.keyframes)
                if (track.nodeName == nodeName && keyframe.frame == animation->startFrame &&
                    keyframe.property == TrackProperty::Position)
                    return keyframe.getPosition();
        return std::nullopt;
    };
    EXPECT_EQ(positionAtStart("box", "in"), Vec2(0, 0));
    EXPECT_EQ(positionAtStart("box", "out"), Vec2(600, 0));
    // "blink" starts at frame 100, after the box's last position keyframe at 90. Only an exact
    // match counts, so the held value is not reported.
    EXPECT_EQ(positionAtStart("box", "blink"), std::nullopt);
    EXPECT_EQ(positionAtStart("box", "nope"), std::nullopt);
    // The lamp does have an event keyframe at frame 0, so it is the property check that rules it
    // out.
    EXPECT_EQ(positionAtStart("lamp", "in"), std::nullopt);

    ASSERT_EQ(timeline->getAnimations().size(), 3u);
    EXPECT_EQ(timeline->getAnimations()[1].name, "out");
    EXPECT_EQ(timeline->getAnimations()[1].startFrame, 60);
    EXPECT_EQ(timeline->getAnimations()[1].endFrame, 90);
    // The duration reaches to the end of "blink" at 110, beyond the last keyframe, which is at
    // 105.
    EXPECT_EQ(timeline->getDuration(), 110);

    // Tracks keep their document order, so index 5 is the shelf's scale track. The full path is
    // kept beside the name, which is its last part, "box".
    const TimelineTrack& shelfScale = timeline->getTracks()[5];
    EXPECT_EQ(shelfScale.nodePath, "shelf/box");
    EXPECT_EQ(shelfScale.nodeName, "box");
    EXPECT_EQ(shelfScale.keyframes[1].getValue(), Value(ValueVector{Value(3.0f), Value(2.0f)}));
    EXPECT_EQ(timeline->getTracks()[3].keyframes[0].getValue(), Value(true));
    EXPECT_EQ(timeline->getTracks()[4].keyframes[0].getValue(), Value("box_lit.png"));
}

TEST_F(TimelineTest, ATrackPathPicksTheNodeBelowTheOnesBeforeIt)
{
    Node* shelfBox = root->getChildByName("shelf")->getChildByName("box");
    // Halfway from 1 to [3, 2] the scale is 2 by 1.5: the single number 1 counts for both axes,
    // which are then interpolated separately.
    timeline->gotoFrameAndPause(30);
    EXPECT_EQ(shelfBox->getScaleX(), 2);
    EXPECT_EQ(shelfBox->getScaleY(), 1.5f);
    // The sprite has the same name but no scale track, so it must stay at 1; matching by the last
    // name alone would have scaled it.
    EXPECT_EQ(box->getScaleX(), 1);
    EXPECT_EQ(timeline->getTrackNode(5), shelfBox);
    EXPECT_EQ(timeline->getTrackNode(0), box);
}

TEST_F(TimelineTest, ColoursAndOpacityEaseAndStepsHoldUntilTheNextKeyframe)
{
    // Frame 6 is 0.6 of the way to the colour at frame 10, giving 60, 120 and 150; opacity is 255
    // × 6 / 30 = 51.
    timeline->gotoFrameAndPause(6);
    EXPECT_EQ(box->getColor(), Color3B(60, 120, 150));
    EXPECT_EQ(box->getOpacity(), 51);

    // Values that cannot be blended, such as visibility and pictures, switch as soon as playback
    // stands on their keyframe, here frame 100, without waiting for a step.
    timeline->play("blink", false);
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_EQ(box->getResourceName(), "box_lit.png");
    // The content size follows the picture: box_lit.png is 20 × 20, box.png 10 × 10.
    EXPECT_EQ(box->getContentSize(), Size(20, 20));
    // Four steps reach frame 104, still on the first value; the fifth reaches the keyframe at 105
    // and switches.
    stage->step(4);
    EXPECT_TRUE(lamp->isVisible());
    stage->step();
    EXPECT_FALSE(lamp->isVisible());
    EXPECT_EQ(box->getResourceName(), "box.png");
}

// A resting value is put on the node when its keyframe is reached, so the game may change it
// until the next keyframe; eased values follow the timeline every frame.
TEST_F(TimelineTest, RestingValuesAreSetOnceEasedOnesEveryFrame)
{
    timeline->play("blink", false);
    // Both values are changed after play has applied frame 100. By frame 102 no new keyframe has
    // been reached, and the position track ended at 90, so neither change is overwritten.
    lamp->setVisible(false);
    box->setPosition(1, 1);
    stage->step(2);
    EXPECT_FALSE(lamp->isVisible());
    EXPECT_EQ(box->getPosition(), Vec2(1, 1));

    timeline->play("in", false);
    stage->step(2);
    // Between two different keyframes the position is computed anew on each step, so this change
    // lasts only until the next one: frame 3 gives 3 × 10 = 30.
    box->setPosition(1, 1);
    stage->step();
    EXPECT_TRUE(near(box->getPosition(), {30, 0}));
}

TEST_F(TimelineTest, FrameEventsRunWhenPlayingReachesTheirFrames)
{
    std::vector<std::string> events;
    // Each entry records the event's own frame and, after the slash, the frame the timeline
    // reports during the call, which can differ when a loop wraps.
    timeline->setFrameEventCallFunc([&](Node* node, const std::string& event, int frame) {
        EXPECT_EQ(node, lamp);
        events.push_back(event + "@" + std::to_string(frame) + "/" + std::to_string(timeline->getCurrentFrame()));
    });
    timeline->play("in", true);
    // Play itself fires the event at frame 0. On the step that completes the round, "end" comes
    // first, then "start" for the next round, while the timeline still reports 60.
    stage->step(60);
    EXPECT_THAT(events, ::testing::ElementsAre("start@0/0", "half@30/30", "end@60/60", "start@0/60"));
    stage->step(30);
    EXPECT_EQ(events.back(), "half@30/30");
    EXPECT_EQ(events.size(), 5u);

    events.clear();
    // Frame 30 carries an event, but jumping to a frame and pausing there is not playing, so none
    // runs.
    timeline->gotoFrameAndPause(30);
    EXPECT_TRUE(events.empty());
}

TEST_F(TimelineTest, AnUnknownAnimationLogsAndChangesNothing)
{
    timeline->play("in", false);
    stage->step(10);
    // The failed call asks for looping, yet the running animation keeps its frame, its range and
    // its own loop setting.
    auto log = logLinesOf([&] { timeline->play("missing", true); });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::HasSubstr("missing"));
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_FALSE(timeline->isLooping());
    stage->step(50);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
}

TEST_F(TimelineTest, GotoFrameAndPlayRunsARangeOfFrames)
{
    countEnds();
    // A range needs no animation behind it: 80 to 100 crosses the end of "out" and the start of
    // "blink". At frame 80 the box is 20 / 30 of the way up, at y = 200.
    timeline->gotoFrameAndPlay(80, 100, false);
    EXPECT_TRUE(near(box->getPosition(), {600, 200}));
    stage->step(20);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 100);

    timeline->gotoFrameAndPlay(100, false);  // to the timeline's last frame
    stage->step(10);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(timeline->getCurrentFrame(), 110);
}

TEST_F(TimelineTest, AClonePlaysOnAnotherCopyOfTheLayout)
{
    LayoutReader::Layout copy = LayoutReader::createLayout("Anim.csb");
    scene->addChild(copy.root);
    // The clone carries the tracks but acts on whichever tree it is run on, so the same track
    // names lead to the copy's nodes.
    ActionTimeline* twin = timeline->clone();
    copy.root->runAction(twin);
    twin->gotoFrameAndPause(90);
    EXPECT_EQ(copy.root->getChildByName("box")->getPosition(), Vec2(600, 300));
    // The first layout's box has not moved, so the two timelines share no target node.
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));
}

// One easing curve: its name in the document, an optional parameter as JSON text, and the function
// giving the expected progress for a time from 0 to 1.
struct EaseCase {
    const char* ease;
    const char* parameter;  // JSON, or null
    float (*curve)(float);
};

class TimelineEaseTest : public LayoutTest, public ::testing::WithParamInterface<EaseCase> {};

// These wrappers fix the extra parameter so that the curve fits the one-argument pointer; their
// numbers must match the JSON parameters listed in the cases below.
float elasticOutWithPeriod(float t) { return ease::elasticOut(t, 0.4f); }
float powerInWithRate(float t) { return ease::powerIn(t, 3); }
// Stands for "none": no progress until the next keyframe is reached.
float hold(float) { return 0; }

TEST_P(TimelineEaseTest, PositionsBetweenKeyframesFollowTheCurve)
{
    const EaseCase& c = GetParam();
    // The ease is written on the first keyframe because it governs the stretch from that keyframe
    // to the next.
    std::string keyframe = std::string(R"({"frame": 0, "value": [0, 0], "ease": ")") + c.ease + "\"";
    if (c.parameter)
        keyframe += std::string(R"(, "easeParameter": )") + c.parameter;
    // The object is closed only here, since the parameter is an optional last member.
    keyframe += "}";
    const std::string document = R"({"root": {"children": [{"name": "dot"}]}, "timeline": {"tracks": [
        {"node": "dot", "property": "position", "keyframes": [)" + keyframe + R"(, {"frame": 10, "value": [100, 50]}]}]}})";
    Node* root = LayoutReader::createNodeFromMemory(document, "ease");
    ActionTimeline* timeline = LayoutReader::createTimelineFromMemory(document, "ease");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    scene->addChild(root);
    root->runAction(timeline);
    Node* dot = root->getChildByName("dot");
    EXPECT_STREQ(timeline->getTracks()[0].keyframes[0].ease.getName(), c.ease);

    timeline->gotoFrameAndPlay(0, 10, false);
    for (int frame = 1; frame <= 10; ++frame) {
        stage->step();
        // On frame 10 the keyframe's own value applies, whatever the curve says. Without this case
        // "none" would be expected to stay at 0. Before that, frame 5 of the linear case gives
        // 0.5, so x is 50 and y is 25.
        const float eased = frame == 10 ? 1 : c.curve(frame / 10.0f);
        EXPECT_NEAR(dot->getPositionX(), 100 * eased, 1e-3) << "frame " << frame;
        EXPECT_NEAR(dot->getPositionY(), 50 * eased, 1e-3) << "frame " << frame;
    }
}

// The ease names are single words of letters, so they can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Curves, TimelineEaseTest,
                         ::testing::Values(EaseCase{"linear", nullptr, ease::linear},
                                           EaseCase{"sineInOut", nullptr, ease::sineInOut},
                                           EaseCase{"backOut", nullptr, ease::backOut},
                                           EaseCase{"exponentialIn", nullptr, ease::exponentialIn},
                                           EaseCase{"elasticOut", "0.4", elasticOutWithPeriod},
                                           EaseCase{"powerIn", "3", powerInWithRate},
                                           EaseCase{"bounceOut", nullptr, ease::bounceOut},
                                           EaseCase{"none", nullptr, hold}),
                         [](const auto& info) { return std::string(info.param.ease); });

TEST_F(LayoutTest, AnUnknownEaseIsLinearWithALogLine)
{
    // The tree has no node "x", yet the timeline is read without a word about it: the only line
    // logged concerns the ease.
    const char* document = R"({"root": {}, "timeline": {"tracks": [{"node": "x", "property": "rotation",
        "keyframes": [{"frame": 0, "value": 0, "ease": "wobbly"}, {"frame": 4, "value": 8}]}]}})";
    ActionTimeline* timeline = nullptr;
    auto log = logLinesOf([&] { timeline = LayoutReader::createTimelineFromMemory(document, "wobble.csb"); });
    ASSERT_NE(timeline, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::HasSubstr("wobbly"));
    EXPECT_STREQ(timeline->getTracks()[0].keyframes[0].ease.getName(), "linear");
}

}  // namespace
}  // namespace stage
