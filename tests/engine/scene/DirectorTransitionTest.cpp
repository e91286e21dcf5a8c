// Transitions: the hooks spread over the change, touch delivery off meanwhile, the end on the exact
// frame, and what the fade and the page turn show on the way.

#include "DirectorTestSupport.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/TransitionFade.h"
#include "scene/TransitionPageTurn.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace stage {
namespace {

using test::HookLog;
using test::RecordingScene;
using testkit::HeadlessStage;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
// Corners of the 180×320 page, a few points in, and its middle, in design points.
constexpr Vec2 kBottomRight{176, 4}, kBottomLeft{4, 4}, kTopLeft{4, 316}, kTopRight{176, 316}, kMiddle{90, 160};

// Holds a way to make the transition rather than a transition, because the incoming scene is known
// only when the case runs.
struct TransitionCase {
    const char* name;
    std::function<TransitionScene*(Scene*)> make;
    // Frames from the one that starts the change to the one that ends it, at 60 a second: 0.8 s
    // gives 48 and 1.8 s gives 108.
    int framesToEnd;
};

const TransitionCase kTransitions[] = {
    {"fade 0.8 s", [](Scene* s) { return TransitionFade::create(0.8f, s); }, 48},
    {"fade through white 0.5 s", [](Scene* s) { return TransitionFade::create(0.5f, s, Color3B::WHITE); }, 30},
    {"page turn 1.8 s", [](Scene* s) { return TransitionPageTurn::create(1.8f, s, false); }, 108},
    {"page turn back 1.2 s", [](Scene* s) { return TransitionPageTurn::create(1.2f, s, true); }, 72},
};

class StageWithTwoScenes : public ::testing::Test {
protected:
    HookLog log;  // outlives the stage, whose teardown still logs
    // Members are destroyed in reverse order, so this has to stay declared after the log it writes
    // to while it is torn down.
    HeadlessStage stage{{.frame = {180, 320}, .design = {180, 320}}};
    // The references keep both scenes alive past their cleanup, which lets a test bring the same
    // scene back in a later change.
    RefPtr<RecordingScene> a = RecordingScene::create("a", &log, kRed);
    RefPtr<RecordingScene> b = RecordingScene::create("b", &log, kBlue);

    void SetUp() override
    {
        // Brings a fully on stage and forgets its entry hooks, so each test starts from a resting
        // scene and an empty log.
        stage.run(a);
        stage.step();
        log.clear();
    }
    // Starts the change and draws its first frame.
    TransitionScene* change(TransitionScene* transition)
    {
        stage.director().replaceScene(transition);
        stage.step();
        return transition;
    }
    // Blending rounds, so each channel may be off by 2.
    static bool near(Color4B actual, Color4B expected)
    {
        auto close = [](int x, int y) { return std::abs(x - y) <= 2; };
        return close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
               close(actual.a, expected.a);
    }
};

TEST_F(StageWithTwoScenes, TransitionsSpreadTheHooksAndEndOnTheExactFrame)
{
    // All cases share one stage. Each ends with the other scene running, so the direction
    // alternates: a to b, b to a, and so on.
    for (const auto& transitionCase : kTransitions) {
        SCOPED_TRACE(transitionCase.name);
        log.clear();
        Scene* outgoing = stage.director().getRunningScene();
        RecordingScene* incoming = outgoing == a.get() ? b.get() : a.get();
        const std::string in = incoming->getName(), out = outgoing->getName();

        TransitionScene* transition = change(transitionCase.make(incoming));
        // Two hooks are logged at the start. The outgoing scene has not had its onExit, since both
        // scenes stay on stage while the transition draws them.
        EXPECT_EQ(log, (HookLog{out + ".onExitTransitionDidStart", in + ".onEnter"}));
        EXPECT_EQ(stage.director().getRunningScene(), transition);
        EXPECT_FALSE(stage.director().getEventDispatcher()->isEnabled()) << "no touches during the change";

        // change() has drawn the first frame already. For the 0.8 s fade this adds 47 frames, and
        // the single step below is the 48th, on which the transition ends.
        stage.step(transitionCase.framesToEnd - 1);
        EXPECT_EQ(stage.director().getRunningScene(), transition) << "still on in the frame before the end";
        // Still the two hooks from the start, so nothing was sent to either scene on the way.
        EXPECT_EQ(log.size(), 2u);

        stage.step();
        EXPECT_EQ(log, (HookLog{out + ".onExitTransitionDidStart", in + ".onEnter", out + ".onExit", out + ".cleanup",
                                in + ".onEnterTransitionDidFinish"}));
        EXPECT_EQ(stage.director().getRunningScene(), incoming);
        EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
        EXPECT_TRUE(stage.director().getEventDispatcher()->isEnabled()) << "touches are back after the change";
        EXPECT_TRUE(near(stage.pixel(90, 160), incoming == a.get() ? kRed : kBlue)) << "the incoming scene is drawn alone";
    }
}

TEST_F(StageWithTwoScenes, FingersAreNotHeardDuringTheChange)
{
    std::vector<std::string> heard;
    auto listenTo = [&](RecordingScene* scene) {
        auto* listener = EventListenerTouchOneByOne::create();
        const std::string name = scene->getName();
        // Returning true claims the touch, and only a claimed touch goes on to report its end or
        // its cancellation. The name is captured by value, because the callback is run long after
        // this call of listenTo has returned.
        listener->onTouchBegan = [&heard, name](Touch*, Event*) { heard.push_back(name + " began"); return true; };
        listener->onTouchEnded = [&heard, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [&heard, name](Touch*, Event*) { heard.push_back(name + " cancelled"); };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    };
    listenTo(a);
    // b is not on stage yet, so its listener stays silent until the change has brought it in.
    listenTo(b);
    stage.touchDown(0, kMiddle);
    change(TransitionFade::create(0.5f, b));  // 30 frames
    EXPECT_EQ(heard, (std::vector<std::string>{"a began", "a cancelled"})) << "a finger held at the change is cancelled";

    heard.clear();
    // The finger held since before the change is lifted here. Its touch was cancelled already, so
    // no "ended" may follow. The tap after it falls within the change and must reach neither
    // scene.
    stage.touchUp(0, kMiddle);
    stage.tap(kMiddle);
    EXPECT_TRUE(heard.empty());

    // 0.5 s is 30 frames, after which the transition is over and only b can hear the tap.
    stage.step(30);
    stage.tap(kMiddle);
    EXPECT_EQ(heard, (std::vector<std::string>{"b began", "b ended"}));
}

TEST_F(StageWithTwoScenes, ReplacedTransitionTakesBothScenesOff)
{
    // Drawn for 11 of its 108 frames, so both a and b are on stage when c takes over.
    change(TransitionPageTurn::create(1.8f, b, false));
    stage.step(10);
    log.clear();

    auto* c = RecordingScene::create("c", &log);
    stage.director().replaceScene(c);
    stage.step();
    // a was told of its exit when the page turn began, so that hook is not repeated and only
    // onExit and cleanup are left. b had entered without ever finishing, and it goes through its
    // whole exit.
    EXPECT_EQ(log, (HookLog{"c.onEnter", "a.onExit", "a.cleanup", "b.onExitTransitionDidStart", "b.onExit",
                            "b.cleanup", "c.onEnterTransitionDidFinish"}));
    EXPECT_EQ(stage.director().getRunningScene(), c);
    // The transition turned touches off and was cut short before its end, so they have to be
    // turned back on when it is taken away.
    EXPECT_TRUE(stage.director().getEventDispatcher()->isEnabled());
}

TEST_F(StageWithTwoScenes, FadeGoesThroughTheColour)
{
    change(TransitionFade::create(0.8f, b, Color3B::WHITE));  // 48 frames
    // The first frame is at progress 0, with no white over the outgoing scene yet.
    EXPECT_TRUE(near(stage.pixel(90, 160), kRed));
    stage.step(6);  // an eighth of the way: a quarter of the white over the outgoing scene
    // White rises from nothing to full over the first 24 frames, so 6 frames make a quarter: green
    // and blue become 255 / 4, about 64, and red stays at 255.
    EXPECT_TRUE(near(stage.pixel(90, 160), (Color4B{255, 64, 64, 255})));
    stage.step(18);  // half way: all white
    EXPECT_TRUE(near(stage.pixel(90, 160), Color4B::WHITE));
    stage.step(18);  // seven eighths: a quarter of the white over the incoming scene
    // 42 frames are past the middle by 18 of 24, so three quarters of the white are gone again and
    // a quarter lies over the blue.
    EXPECT_TRUE(near(stage.pixel(90, 160), (Color4B{64, 64, 255, 255})));
}

TEST_F(StageWithTwoScenes, PageTurnFoldsTheOutgoingPageFromTheBottomRightCorner)
{
    change(TransitionPageTurn::create(1.8f, b, false));  // 108 frames
    for (Vec2 p : {kBottomRight, kBottomLeft, kTopLeft, kTopRight, kMiddle})
        EXPECT_TRUE(near(stage.pixelAt(p), kRed)) << "the outgoing page lies flat at first";

    // The middle is not checked at this point because the fold line runs through it, and its
    // colour would depend on rounding.
    stage.step(54);  // half way: the fold line crosses the middle of the diagonal
    EXPECT_TRUE(near(stage.pixelAt(kBottomRight), kBlue)) << "the corner is lifted off the incoming scene";
    EXPECT_TRUE(near(stage.pixelAt(kBottomLeft), kBlue));
    // The folded part lands on top of the page. Its back shows the page's own colour darkened,
    // here red from 255 down to 200.
    EXPECT_TRUE(near(stage.pixelAt(kTopLeft), (Color4B{200, 0, 0, 255}))) << "the turned-over corner, shaded";
    EXPECT_TRUE(near(stage.pixelAt(kTopRight), kRed)) << "the part still lying flat";
}

TEST_F(StageWithTwoScenes, PageTurnBackwardsUnfoldsTheIncomingPage)
{
    change(TransitionPageTurn::create(1.8f, b, true));
    EXPECT_TRUE(near(stage.pixelAt(kBottomRight), kRed)) << "the incoming page starts folded away";
    EXPECT_TRUE(near(stage.pixelAt(kMiddle), kRed));

    stage.step(54);
    // The same fold as in the forward turn with the scenes changed round: the incoming blue page
    // lies where the red one lay there, and the red scene shows where the page is still lifted.
    EXPECT_TRUE(near(stage.pixelAt(kBottomRight), kRed));
    EXPECT_TRUE(near(stage.pixelAt(kTopLeft), (Color4B{0, 0, 200, 255})));
    EXPECT_TRUE(near(stage.pixelAt(kTopRight), kBlue));
}

TEST(PageTurn, FramesAreTheSameEveryRun)
{
    // Builds a whole new stage for each call, so nothing but the frame count goes into the pixels
    // returned.
    auto frameAt = [](int frames) {
        // Declared before the stage for the same reason as the fixture's log: the stage's teardown
        // still writes to it.
        HookLog ignored;
        HeadlessStage run({.frame = {180, 320}, .design = {180, 320}});
        run.run(RecordingScene::create("a", &ignored, kRed));
        run.step();
        run.director().replaceScene(TransitionPageTurn::create(1.8f, RecordingScene::create("b", &ignored, kBlue), false));
        // One step to start the change, then the frames asked for. 37 of 108 is well inside the
        // turn, where the fold is on screen.
        run.step(1 + frames);
        return run.readPixels();
    };
    EXPECT_EQ(frameAt(37), frameAt(37));
}

}  // namespace
}  // namespace stage
