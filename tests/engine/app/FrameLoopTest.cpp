// The frame loop (input first, clamped time, the end) and the launch order of the hooks.

#include "app/Application.h"
#include "app/View.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage {
namespace {

using testkit::HeadlessStage;

// Gives each test a running scene that writes "tick" and its time step on every update, so the log
// shows the order of events and ticks the time the scene saw.
class FrameLoopTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    HeadlessStage stage{{.frame = {64, 96}, .design = {64, 96}}};
    std::vector<float> ticks;

    void SetUp() override
    {
        Scene* scene = Scene::create();
        scene->schedule([this](float dt) { ticks.push_back(dt); log.push_back("tick"); }, "tick");
        stage.run(scene);
        // The first frame runs here and its records are cleared, so the tests see just the frames
        // they run themselves.
        stage.step();
        ticks.clear();
        log.clear();
    }
};

// A step of 0.5 seconds arrives as the longest frame and -0.1 as 0. The size check shows that the
// scene still gets one update, even when the time is 0.
TEST_F(FrameLoopTest, ElapsedTimeIsClampedToTheLongestFrame)
{
    const struct {
        float given, seen;
    } cases[] = {{1.0f / 60, 1.0f / 60}, {0.5f, FrameLoop::kMaxFrameTime}, {FrameLoop::kMaxFrameTime, FrameLoop::kMaxFrameTime},
                 {-0.1f, 0.0f}};
    for (const auto& c : cases) {
        ticks.clear();
        stage.frameLoop().runFrame(c.given);
        ASSERT_EQ(ticks.size(), 1u);
        EXPECT_FLOAT_EQ(ticks[0], c.seen) << "given " << c.given;
    }
}

TEST_F(FrameLoopTest, QueuedInputIsDeliveredBeforeTheFrameOnce)
{
    FrameLoop& loop = stage.frameLoop();
    loop.queueInput([&] {
        log.push_back("input");
        // Queued from inside a delivery, this must wait for the next frame; delivering it at once
        // would let input that queues itself again hold up the frame for ever.
        loop.queueInput([&] { log.push_back("input queued while delivering"); });
    });
    EXPECT_TRUE(log.empty()) << "nothing is delivered on queueing";
    loop.runFrame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "tick"}));
    loop.runFrame(1.0f / 60);
    // The first input is not repeated, and the nested one comes before the second tick.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "tick", "input queued while delivering", "tick"}));
}

TEST_F(FrameLoopTest, ReturnsFalseOnceTheDirectorEnds)
{
    FrameLoop& loop = stage.frameLoop();
    EXPECT_TRUE(loop.runFrame(1.0f / 60));
    // The end arrives as input, so the same frame that delivers it must already return false.
    loop.queueInput([] { Director::getInstance()->end(); });
    EXPECT_FALSE(loop.runFrame(1.0f / 60));
    log.clear();
    EXPECT_FALSE(loop.runFrame(1.0f / 60));
    EXPECT_TRUE(log.empty()) << "an ended loop runs no more frames";
}

// Records the order in which the shell reaches the hooks.
class RecordingApplication : public Application {
public:
    // Keeps a reference, so the log must outlive the application.
    explicit RecordingApplication(std::vector<std::string>& log) : _log(log) {}
    void initGLContextAttrs() override
    {
        _log.push_back("initGLContextAttrs");
        GLContextAttrs attrs;
        // Zero is the mark that the view factory in the launch test looks for, to tell whether
        // this hook ran before it.
        attrs.stencilBits = 0;
        setGLContextAttrs(attrs);
    }
    bool applicationDidFinishLaunching() override
    {
        // Records whether the director already had its view when the launch hook ran.
        _log.push_back(Director::getInstance()->getView() ? "launched with a view" : "launched without a view");
        return true;
    }

private:
    std::vector<std::string>& _log;
};

TEST_F(FrameLoopTest, LaunchCallsTheHooksInOrder)
{
    RecordingApplication application(log);
    EXPECT_EQ(Application::getInstance(), &application);
    // Holds the view beyond the factory, which hands out a bare pointer.
    RefPtr<View> view;
    const bool launched = startApplication(application, [&] {
        log.push_back(Application::getGLContextAttrs().stencilBits == 0 ? "view after attributes" : "view before attributes");
        view = View::create("test", {64, 96});
        return view.get();
    });
    EXPECT_TRUE(launched);
    EXPECT_EQ(log, (std::vector<std::string>{"initGLContextAttrs", "view after attributes", "launched with a view"}));
    // The log shows just that some view was set; this checks that it is the one from the factory.
    EXPECT_EQ(Director::getInstance()->getView(), view.get());
    // The attributes are static and outlast this application, so they are put back to the defaults
    // for later tests.
    Application::setGLContextAttrs({});
}

TEST(Application, InstanceIsTheLastConstructed)
{
    std::vector<std::string> log;
    {
        RecordingApplication first(log);
        {
            RecordingApplication second(log);
            EXPECT_EQ(Application::getInstance(), &second);
        }
        // The first application is still alive here, yet the instance is null: destroying the last
        // one doesn't bring back the one before.
        EXPECT_EQ(Application::getInstance(), nullptr) << "a destroyed application is not handed out";
    }
}

}  // namespace
}  // namespace stage
