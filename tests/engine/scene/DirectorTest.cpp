// Scene changes without transitions, the scene stack, pausing and stopping, and the screen target.

#include "DirectorTestSupport.h"

#include "app/View.h"
#include "scene/Director.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

using test::HookLog;
using test::RecordingScene;
using testkit::HeadlessStage;
using testkit::StageOptions;

// Frame and design have the same size, so one design point is one pixel and the coordinates passed
// to pixel() need no scaling.
StageOptions smallStage() { return {.frame = {180, 320}, .design = {180, 320}}; }

TEST(DirectorSceneChange, FirstSceneIsEnteredInTheFirstFrame)
{
    HookLog log;  // outlives the stage, whose teardown still logs
    HeadlessStage stage(smallStage());
    stage.run(RecordingScene::create("a", &log));
    EXPECT_TRUE(log.empty()) << "the change waits for the frame";
    stage.step();
    EXPECT_EQ(log, (HookLog{"a.onEnter", "a.onEnterTransitionDidFinish"}));
}

TEST(DirectorSceneChange, ReplacementRunsEveryHookInTheFrameOfTheChange)
{
    HookLog log;  // outlives the stage, whose teardown still logs
    HeadlessStage stage(smallStage());
    RefPtr<RecordingScene> a = RecordingScene::create("a", &log);
    RefPtr<RecordingScene> b = RecordingScene::create("b", &log, Color4B{0, 0, 255, 255});
    stage.run(a);
    stage.step();
    // Drops the hooks of a's own entry, so the log compared below holds the change alone.
    log.clear();

    // Asked for from a timer of the outgoing scene: the tick comes first, then the change, then the draw.
    a->scheduleOnce([&](float) { Director::getInstance()->replaceScene(b); }, 0, "leave");
    stage.step();
    // The two scenes overlap: b enters before a exits, and b hears that the transition is finished
    // only after a has been cleaned up.
    EXPECT_EQ(log, (HookLog{"a.onExitTransitionDidStart", "b.onEnter", "a.onExit", "a.cleanup",
                            "b.onEnterTransitionDidFinish"}));
    EXPECT_EQ(stage.director().getRunningScene(), b.get());
    // Replacing swaps the top entry of the stack, so the depth stays at 1.
    EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
    EXPECT_EQ(stage.pixel(90, 160), (Color4B{0, 0, 255, 255})) << "the incoming scene is drawn in the same frame";
}

TEST(DirectorSceneStack, PushKeepsTheSceneBelowAndPopReturnsToIt)
{
    HookLog log;  // outlives the stage, whose teardown still logs
    HeadlessStage stage(smallStage());
    RefPtr<RecordingScene> a = RecordingScene::create("a", &log);
    RefPtr<RecordingScene> b = RecordingScene::create("b", &log);
    stage.run(a);
    stage.step();
    log.clear();

    stage.director().pushScene(b);
    stage.step();
    EXPECT_EQ(log, (HookLog{"a.onExitTransitionDidStart", "b.onEnter", "a.onExit", "b.onEnterTransitionDidFinish"}))
        << "a pushed-over scene is not cleaned up";
    EXPECT_EQ(stage.director().getSceneStackSize(), 2u);
    log.clear();

    stage.director().popScene();
    stage.step();
    // The popped scene is dropped for good and so gets its cleanup. The scene below is entered a
    // second time, with the same pair of hooks as at its first entry.
    EXPECT_EQ(log, (HookLog{"b.onExitTransitionDidStart", "a.onEnter", "b.onExit", "b.cleanup",
                            "a.onEnterTransitionDidFinish"}));
    EXPECT_EQ(stage.director().getRunningScene(), a.get());
    EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
    // One scene was still left under the popped one, so the run goes on.
    EXPECT_FALSE(stage.director().isEnding());

    // With nothing below to return to, the director is ending as soon as the call returns, before
    // another frame. The next step() then reports false.
    stage.director().popScene();
    EXPECT_TRUE(stage.director().isEnding()) << "popping the last scene ends the run";
    EXPECT_FALSE(stage.step());
}

TEST(DirectorSceneStack, PopToRootCleansUpTheScenesInBetween)
{
    HookLog log;  // outlives the stage, whose teardown still logs
    HeadlessStage stage(smallStage());
    RefPtr<RecordingScene> root = RecordingScene::create("root", &log);
    stage.run(root);
    stage.step();
    stage.director().pushScene(RecordingScene::create("middle", &log));
    stage.step();
    stage.director().pushScene(RecordingScene::create("top", &log));
    stage.step();
    log.clear();

    stage.director().popToRootScene();
    stage.step();
    // The middle scene went off stage when the top one was pushed, so it gets no exit hooks, just
    // its cleanup, and that comes first. The top scene leaves by the same sequence as in a plain
    // pop.
    EXPECT_EQ(log, (HookLog{"middle.cleanup", "top.onExitTransitionDidStart", "root.onEnter", "top.onExit",
                            "top.cleanup", "root.onEnterTransitionDidFinish"}));
    EXPECT_EQ(stage.director().getRunningScene(), root.get());
    EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
}

TEST(DirectorRunning, PauseStopsTimersButDrawingGoesOn)
{
    HeadlessStage stage(smallStage());
    // With a null log the scene records nothing; this test needs only its colour and its timer.
    auto* scene = RecordingScene::create("a", nullptr, Color4B{255, 0, 0, 255});
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    stage.run(scene);
    stage.step(2);
    // Taken as a baseline, so the test doesn't depend on how many ticks the first frames gave.
    const int ticksBefore = ticks;

    stage.director().pause();
    const uint64_t framesBefore = stage.frameCount();
    stage.step(3);
    EXPECT_EQ(ticks, ticksBefore);
    // Paused frames are still run and counted, unlike those of a stopped director, tested below.
    EXPECT_EQ(stage.frameCount(), framesBefore + 3);
    EXPECT_EQ(stage.pixel(0, 0), (Color4B{255, 0, 0, 255}));

    stage.director().resume();
    stage.step();
    // Exactly one more tick: the three paused frames are not made up for after resuming.
    EXPECT_EQ(ticks, ticksBefore + 1);
}

TEST(DirectorRunning, StoppedDirectorRunsNoFrames)
{
    HeadlessStage stage(smallStage());
    auto* scene = RecordingScene::create("a", nullptr);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    stage.run(scene);
    stage.step();

    // Stopping goes further than pausing: step() leaves even the frame count where it was.
    stage.director().stopAnimation();
    const uint64_t framesBefore = stage.frameCount();
    const int ticksBefore = ticks;
    stage.step(3);
    EXPECT_EQ(stage.frameCount(), framesBefore);
    EXPECT_EQ(ticks, ticksBefore);

    stage.director().startAnimation();
    stage.step();
    EXPECT_EQ(stage.frameCount(), framesBefore + 1);
    // One frame and one tick after the restart, with nothing caught up for the three steps in
    // between.
    EXPECT_EQ(ticks, ticksBefore + 1);
}

TEST(DirectorScreen, WithoutAViewTheDesignSizeStandsAndNothingIsDrawn)
{
    // The director is a singleton, so an instance left by an earlier test could still have a view.
    // Starting from a fresh one makes the 640 × 960 below the director's own default.
    Director::destroyInstance();
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getVisibleSize(), (Size{640, 960}));
    EXPECT_EQ(director->getWinSize(), (Size{640, 960}));
    EXPECT_EQ(director->getVisibleOrigin(), (Vec2{0, 0}));
    EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
    director->runWithScene(Scene::create());
    // Without a HeadlessStage the frame is run by hand. The queued scene still becomes the running
    // one, while no screen target is made for lack of a view.
    director->mainLoop(1.0f / 60);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getScreenTarget(), nullptr);
    // Leaves no director behind that later tests would find with this scene running.
    Director::destroyInstance();
}

TEST(DirectorScreen, ScreenTargetFollowsTheFrameAndShowsTheVisibleArea)
{
    // 1080×1920 on a 640×960 design without borders: 540×960 points show, from x = 50.
    HeadlessStage stage({.frame = {1080, 1920}});
    auto* scene = Scene::create();
    // A RecordingScene serves as a plain child here, because it fills its content size with a
    // solid colour.
    auto* marker = RecordingScene::create("marker", nullptr, Color4B{0, 255, 0, 255});
    marker->setContentSize({10, 10});
    marker->setPosition(50, 0);  // the visible area's bottom-left corner
    scene->addChild(marker);
    stage.run(scene);
    stage.step();

    // The target is known to the director only after a frame has been drawn, hence the step before
    // this.
    const RenderTarget* screen = stage.director().getScreenTarget();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->surface()->width(), 1080);
    EXPECT_EQ(screen->surface()->height(), 1920);
    EXPECT_EQ(screen->designSize(), (Size{540, 960}));
    // Showing no borders takes the larger of 1080 / 640 = 1.6875 and 1920 / 960 = 2. At two pixels
    // a point, 1080 pixels show 540 of the 640 points, and half of the 100 points cut off lies to
    // the left, which gives the 50 above.
    EXPECT_EQ(stage.director().getContentScaleFactor(), 2.0f);
    // The marker's 10 points are 20 pixels, so it covers columns 0 to 19 and rows 1900 to 1919.
    // Row 1918 is inside it and row 1890 just above it.
    EXPECT_EQ(stage.pixel(1, 1918), (Color4B{0, 255, 0, 255})) << "the marker sits in the bottom-left pixel corner";
    EXPECT_EQ(stage.pixel(1, 1890), Color4B::BLACK) << "the frame is cleared to black";

    stage.view().setFrameSize({300, 400});
    stage.step();
    // Asked for again after the resize, since the director may have made a new target and the
    // earlier pointer must not be relied on.
    screen = stage.director().getScreenTarget();
    EXPECT_EQ(screen->surface()->width(), 300);
    EXPECT_EQ(screen->surface()->height(), 400);
    EXPECT_EQ(screen->designSize(), stage.view().getVisibleSize());
}

}  // namespace
}  // namespace stage
