// The application hooks: what the launch sets up, and going to the background and back.

#include "AppDelegate.h"

#include "AblumLayer.h"
#include "LoadingLayer.h"
#include "CMVisibleRect.h"
#include "SoundPlayer.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"
#include "support/TestAssets.h"

#include "io/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

namespace {

// Counts the advertising breaks it would start.
class ProbeAppDelegate : public AppDelegate {
public:
    // Stays at 0 through the launch and the move to the background, so a test can compare it with
    // an exact number after the return to the foreground.
    int advertisingBreaks = 0;

protected:
    // Replaces the base's own start of a break, so no advertising code runs and the counter shows
    // whether the foreground hook asked for one.
    void startAdvertisingBreak() override { ++advertisingBreaks; }
};

class AppDelegateTest : public testing::Test {
protected:
    // This body runs after all five members are built, so the sound file is written while the
    // stage and the recorded audio already exist.
    AppDelegateTest() { assets.addSound("sound/theme.wav", 30); }

    // Members are built in this order and destroyed in reverse. The app goes first and the asset
    // folder last, so keep the order when adding a member.
    TestAssets assets;
    FakePlatformServices services;
    stage::testkit::HeadlessStage stage;  // 1080 x 1920
    RecordedAudio audio;
    ProbeAppDelegate app;
};

TEST_F(AppDelegateTest, LaunchSetsUpTheScreenTheAssetsTheServicesAndTheFirstScene)
{
    // These three settings differ on purpose from what the launch is expected to leave. Had they
    // matched, the checks below would pass even if the launch set nothing.
    stage::Application::setGLContextAttrs({1, 1, 1, 1, 1, 1, 4});
    stage.director().setDisplayStats(true);
    stage.director().setAnimationInterval(1.0 / 30);

    ASSERT_TRUE(stage.launch(app));

    const stage::GLContextAttrs& attrs = stage::Application::getGLContextAttrs();
    // The fields are gathered into one vector so that a failure prints the seven values side by
    // side.
    EXPECT_EQ((std::vector{attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                           attrs.stencilBits, attrs.multisamplingCount}),
              (std::vector{8, 8, 8, 8, 24, 8, 0}));
    EXPECT_FALSE(stage.director().isDisplayStats());
    EXPECT_DOUBLE_EQ(stage.director().getAnimationInterval(), 1.0 / 60);

    const stage::Size design = stage.view().getDesignResolutionSize();
    EXPECT_EQ(design, CMVisibleRect::getRealDesignSize());
    // The frame gives 1080 / 640 = 1.6875 and 1920 / 960 = 2. The smaller ratio is used, so the
    // height becomes 1920 / 1.6875 = 1137.78.
    EXPECT_NEAR(design.height, 1137.78f, 0.05f);
    // Comparing whole vectors also fixes the order of the search paths, and of the service calls
    // below.
    EXPECT_EQ(stage::FileUtils::getInstance().getSearchPaths(), (std::vector<std::string>{"artbase/", "android/"}));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"preloadAllAds()", "cacheMoreGame()"}));
    EXPECT_EQ(AblumLayer::mailTitle, "Sorivelle");
    EXPECT_EQ(AblumLayer::mailcontent,
              "It's the big day to hold a lumivale. Come on with me, we are going to plan the greatest lumivale ever. "
              "Let's get started right now.");

    stage.step();
    stage::Scene* first = stage.director().getRunningScene();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LoadingLayer*>(first->getChildren().front()), nullptr);
    EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
}

TEST_F(AppDelegateTest, BackgroundPausesMusicAndFramesAndForegroundResumesThemWithABreak)
{
    ASSERT_TRUE(stage.launch(app));
    SoundPlayer player;
    player.playBackGroundMusic("sound/theme.wav");
    stage.advance(1.0);

    app.applicationDidEnterBackground();
    EXPECT_FALSE(stage.director().isAnimating());
    EXPECT_TRUE(audio.backend().isMusicPaused());
    const uint64_t frames = stage.frameCount();
    stage.advance(1.0);
    EXPECT_EQ(stage.frameCount(), frames);  // the loop stands still

    app.applicationWillEnterForeground();
    EXPECT_TRUE(stage.director().isAnimating());
    EXPECT_FALSE(audio.backend().isMusicPaused());
    // The path and the last recorded call together show that the same track went on, rather than
    // being started again.
    EXPECT_EQ(audio.backend().musicPath(), "sound/theme.wav");
    EXPECT_EQ(audio.backend().records().back().kind, stage::AudioCall::ResumeMusic);
    EXPECT_EQ(app.advertisingBreaks, 1);
}

TEST_F(AppDelegateTest, ForegroundStartsNoBreakWhileAFullScreenAdvertisementShows)
{
    ASSERT_TRUE(stage.launch(app));
    // Set before the app leaves, so the flag already holds when the foreground hook runs. Only the
    // break is held back: the frame loop must still resume.
    services.fullScreenShowing = true;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(app.advertisingBreaks, 0);
    EXPECT_TRUE(stage.director().isAnimating());
}

}  // namespace
