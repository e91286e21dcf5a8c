// The advertising break overlay on the frame clock, with the advertising service scripted: when
// the break asks for its advertisement, when it ends, that it calls back exactly once per ended
// break and never for an overlay that went without ending, and that nothing below it hears a tap
// or the back key while it shows.

#include "AdLoadingLayerBase.h"
#include "AppDelegate.h"
#include "KeyBackEvent.h"
#include "StudioLayer.h"
#include "Zq_adLoadingLayer.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"
#include "systemfunction/AdsManager.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerTouch.h"
#include "io/FileUtils.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kBreakZOrder = Zq_adLoadingLayer::kZOrder;

stage::testkit::StageOptions phoneFrame()
{
    stage::testkit::StageOptions options;
    options.frame = {540, 960};  // a phone's shape; small, as nothing here looks at pixels
    options.widenToFrame = true;
    return options;
}

// A plain scene under the overlay that counts the taps and back presses it hears.
class AdLoadingLayerTest : public testing::Test {
protected:
    AdLoadingLayerTest()
    {
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
        stage.run(plainScene());
        stage.step();
        for (const std::string& name : {AdLoadingLayerBase::ADS_SHOW, AdLoadingLayerBase::ADS_CLOSE})
            stage.director().getEventDispatcher()->addCustomEventListener(
                name, [this, name](stage::EventCustom*) { events.push_back(name); });
    }

    ~AdLoadingLayerTest() override
    {
        AdLoadingLayerBase::loadingDoneCallback = nullptr;
        AdLoadingLayerBase::s_adShowAction = nullptr;
        stage::FileUtils::getInstance().setAssetRoot(previousRoot);
    }

    stage::Scene* plainScene()
    {
        stage::Scene* scene = stage::Scene::create();
        below = stage::LayerColor::create({200, 230, 255, 255});
        auto* touches = stage::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](stage::Touch*, stage::Event*) {
            ++tapsBelow;
            return true;
        };
        stage.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, below);
        KeyBackEvent::getInstance()->addBackEvent([this] {
            ++backPressesBelow;
            return true;
        }, below);
        scene->addChild(below);
        return scene;
    }

    // Asks for a break as the game does and steps to the frame the overlay comes on.
    void startBreak(bool crossPromotion)
    {
        // The director counts a frame once it has been drawn: the one running is the next.
        AdLoadingLayerBase::loadingDoneCallback = [this] { doneFrames.push_back(framesSinceStart() + 1); };
        AdLoadingLayerBase::startBreakOnRunningScene<Zq_adLoadingLayer>(crossPromotion, kBreakZOrder);
        stage.step();
        startFrame = stage.frameCount();
    }

    int framesSinceStart() const { return static_cast<int>(stage.frameCount() - startFrame); }
    // Steps until `frame` frames have passed since the overlay came on.
    void stepTo(int frame)
    {
        while (framesSinceStart() < frame)
            stage.step();
    }

    AdLoadingLayerBase* overlay() const { return AdLoadingLayerBase::s_currentInstance; }
    int showAdsCalls() const
    {
        int count = 0;
        for (const std::string& call : services.calls)
            count += call.rfind("showAds(", 0) == 0;
        return count;
    }

    // What the listeners write to outlives the stage, whose teardown still makes the overlay leave.
    std::vector<int> doneFrames;
    std::vector<std::string> events;
    int tapsBelow = 0;
    int backPressesBelow = 0;
    uint64_t startFrame = 0;
    std::string previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    FakePlatformServices services;
    stage::testkit::HeadlessStage stage{phoneFrame()};
    RecordedAudio audio;
    stage::Node* below = nullptr;
};

// What the advertising service does, frame by frame, counted from the frame the overlay came on.
// A report "at" frame f arrives after frame f, before frame f + 1, as from the platform.
struct AdScript {
    const char* name;
    bool crossPromotion = false;
    bool showAnswer = false;
    bool interstitialPreloaded = false;
    std::optional<int> loadedAt{}, failedAt{}, expandedAt{}, collapsedAt{};
    int reportKind = kTypeInterstitialAds;
    // Expected: the frame the done-callback runs in, and what the service was asked.
    int doneFrame = 0;
    std::vector<std::string> asked;
};

void PrintTo(const AdScript& script, std::ostream* out) { *out << script.name; }

class AdBreakScriptTest : public AdLoadingLayerTest, public testing::WithParamInterface<AdScript> {};

// The request goes out 1.5 s (90 frames) after the overlay comes on; the overlay gives up after 3
// whole seconds (180 frames) and ends, once an advertisement has failed or closed, in the next
// frame's check.
const AdScript kScripts[] = {
    {.name = "NoAdvertisementGivesUpAfterThreeSeconds", .doneFrame = 180, .asked = {"showAds(4)"}},
    {.name = "AFailedLoadEndsAtTheNextFrame", .failedAt = 108, .doneFrame = 109, .asked = {"showAds(4)"}},
    {.name = "AFailureBeforeTheRequestEndsWithTheRequest", .failedAt = 30, .doneFrame = 31, .asked = {}},
    {.name = "AnAdvertisementShownForTenSecondsEndsWhenItCloses", .showAnswer = true, .expandedAt = 96,
     .collapsedAt = 696, .doneFrame = 697, .asked = {"showAds(4)"}},
    {.name = "AnAdvertisementLoadedLateIsShownAndEndsWhenItCloses", .loadedAt = 130, .expandedAt = 140,
     .collapsedAt = 440, .doneFrame = 441, .asked = {"showAds(4)", "showAds(4)"}},
    {.name = "AnAdvertisementLoadedAfterTheBreakIsNotAskedFor", .loadedAt = 200, .doneFrame = 180,
     .asked = {"showAds(4)"}},
    {.name = "ReportsOfAnotherKindAreIgnored", .loadedAt = 100, .failedAt = 120, .expandedAt = 130,
     .reportKind = kTypeCrosspromoAds, .doneFrame = 180, .asked = {"showAds(4)"}},
    {.name = "ACrossPromotionThatDoesNotAppearFallsBackToAPreloadedInterstitial", .crossPromotion = true,
     .interstitialPreloaded = true, .doneFrame = 181, .asked = {"showAds(2)", "showAds(4)"}},
    {.name = "AFallbackInterstitialThatShowsEndsWhenItCloses", .crossPromotion = true, .interstitialPreloaded = true,
     .expandedAt = 180, .collapsedAt = 400, .doneFrame = 401, .asked = {"showAds(2)", "showAds(4)"}},
    {.name = "ACrossPromotionWithoutInterstitialGivesUpAfterThreeSeconds", .crossPromotion = true, .doneFrame = 180,
     .asked = {"showAds(2)"}},
};

TEST_P(AdBreakScriptTest, EndsOnceWhenTheAdvertisementIsOver)
{
    const AdScript& script = GetParam();
    services.showAdsAnswer = script.showAnswer;
    services.interstitialPreloaded = script.interstitialPreloaded;
    startBreak(script.crossPromotion);
    services.calls.clear();
    // A fallback asks for the interstitial: reports from then on are about it.
    auto reportKind = [&] {
        return script.crossPromotion && showAdsCalls() > 1 ? kTypeInterstitialAds
               : script.crossPromotion                     ? kTypeCrosspromoAds
                                                           : script.reportKind;
    };

    const int lastFrame = script.doneFrame + 240;
    while (framesSinceStart() < lastFrame) {
        stage.step();
        const int frame = framesSinceStart();
        if (frame < script.doneFrame) {
            ASSERT_NE(overlay(), nullptr) << "frame " << frame;
            EXPECT_EQ(overlay()->getParent(), stage.director().getRunningScene());
            EXPECT_EQ(overlay()->getLocalZOrder(), kBreakZOrder);
        }
        if (frame == script.loadedAt) {
            services.showAdsAnswer = true;
            AdsManager::reportAdsLoaded(reportKind());
        }
        if (frame == script.failedAt)
            AdsManager::reportAdsLoadFailed("no fill", reportKind());
        if (frame == script.expandedAt) {
            services.fullScreenShowing = true;
            AdsManager::reportAdsExpanded(reportKind());
        }
        if (frame == script.collapsedAt) {
            services.fullScreenShowing = false;
            AdsManager::reportAdsCollapsed(reportKind());
        }
    }

    EXPECT_EQ(doneFrames, std::vector<int>{script.doneFrame});
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(AdsManager::getDelegate(), nullptr);
    std::vector<std::string> asked;
    for (const std::string& call : services.calls)
        if (call.rfind("showAds(", 0) == 0)
            asked.push_back(call);
    EXPECT_EQ(asked, script.asked);
    EXPECT_EQ(events, (std::vector<std::string>{"ADS_SHOW", "ADS_CLOSE"}));
}

INSTANTIATE_TEST_SUITE_P(Scripts, AdBreakScriptTest, testing::ValuesIn(kScripts),
                         [](const testing::TestParamInfo<AdScript>& info) { return std::string(info.param.name); });

TEST_F(AdLoadingLayerTest, TheAdvertisementIsAskedForOneAndAHalfSecondsAfterTheOverlayComesOn)
{
    startBreak(false);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(AdsManager::getDelegate(), overlay());
    stepTo(89);
    EXPECT_EQ(showAdsCalls(), 0);
    stepTo(90);
    EXPECT_EQ(showAdsCalls(), 1);
}

TEST_F(AdLoadingLayerTest, TheOverlayHasTheLoadingTimesOfTheGame)
{
    startBreak(false);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FLOAT_EQ(overlay()->getLoadingMaxTime(), 3.0f);
    EXPECT_FLOAT_EQ(overlay()->getLoadingMinTime(), 0.0f);
    EXPECT_EQ(overlay()->getAdKind(), kTypeInterstitialAds);
}

TEST_F(AdLoadingLayerTest, TheLoadingArtworkCoversTheWholeScene)
{
    startBreak(false);
    stage.step();
    const stage::Size visible = stage.director().getVisibleSize();
    for (float fx = 0.05f; fx < 1; fx += 0.15f)
        for (float fy = 0.02f; fy < 1; fy += 0.12f) {
            const stage::Color4B pixel = stage.pixelAt({visible.width * fx, visible.height * fy});
            EXPECT_FALSE(pixel.r == 200 && pixel.g == 230 && pixel.b == 255) << "the scene shows at " << fx << ", " << fy;
        }
}

// Each food bobs 10 points up in 0.9 s and down again, forever, the next one 0.4 s after the one before.
TEST_F(AdLoadingLayerTest, TheFoodBobsOneAfterAnother)
{
    startBreak(false);
    auto* overlayLayer = dynamic_cast<Zq_adLoadingLayer*>(overlay());
    ASSERT_NE(overlayLayer, nullptr);
    ASSERT_NE(overlayLayer->getStudioLayer(), nullptr);
    struct Food {
        const char* name;
        int startFrame;
        stage::Node* node = nullptr;
        float restY = 0;
    };
    std::vector<Food> foods{{"donut2", 0}, {"BBQ2", 24}, {"cupcake2", 48}};
    for (Food& food : foods) {
        food.node = overlayLayer->getStudioLayer()->getNodeByName(food.name);
        ASSERT_NE(food.node, nullptr) << food.name;
        food.restY = food.node->getPositionY();
    }
    for (int frame = 1; frame <= 48 + 108; ++frame) {  // a round each, before the break gives up
        stage.step();
        for (const Food& food : foods) {
            const int bobFrame = frame - food.startFrame;
            const float y = food.node->getPositionY() - food.restY;
            if (bobFrame <= 0 || bobFrame % 108 == 0) {
                EXPECT_NEAR(y, 0, 1e-3) << food.name << " at frame " << frame;
            } else if (bobFrame % 108 == 54) {
                EXPECT_NEAR(y, 10, 1e-3) << food.name << " at frame " << frame;
            }
        }
    }
}

TEST_F(AdLoadingLayerTest, NothingBelowHearsTapsOrTheBackKeyWhileTheOverlayShows)
{
    startBreak(false);
    stage.tap(stage::Vec2{320, 500});
    stage.pressBack();
    stage.step();
    EXPECT_EQ(tapsBelow, 0);
    EXPECT_EQ(backPressesBelow, 0);

    stepTo(200);  // the break is over
    ASSERT_EQ(overlay(), nullptr);
    stage.tap(stage::Vec2{320, 500});
    stage.pressBack();
    stage.step();
    EXPECT_EQ(tapsBelow, 1);
    EXPECT_EQ(backPressesBelow, 1);
}

TEST_F(AdLoadingLayerTest, ASecondBreakWhileOneShowsRestartsTheWaitOnTheSameOverlay)
{
    startBreak(false);
    AdLoadingLayerBase* first = overlay();
    stepTo(120);
    AdLoadingLayerBase::startBreakOnRunningScene<Zq_adLoadingLayer>(false, kBreakZOrder);
    stepTo(121);
    EXPECT_EQ(overlay(), first);
    EXPECT_EQ(AdLoadingLayerBase::s_adShowAction.get(), nullptr);
    int overlays = 0;
    for (stage::Node* child : stage.director().getRunningScene()->getChildren())
        overlays += dynamic_cast<AdLoadingLayerBase*>(child) != nullptr;
    EXPECT_EQ(overlays, 1);

    stepTo(121 + 179);
    EXPECT_TRUE(doneFrames.empty());  // 3 s from the restart, not from the first start
    stepTo(121 + 180);
    EXPECT_EQ(doneFrames, std::vector<int>{121 + 180});
}

TEST_F(AdLoadingLayerTest, BreaksInARowCallBackOnceEach)
{
    startBreak(false);
    stepTo(200);
    startBreak(false);
    stepTo(200);
    EXPECT_EQ(doneFrames, (std::vector<int>{180, 180}));
}

TEST_F(AdLoadingLayerTest, AnOverlayThatGoesWithItsSceneNeverCallsBack)
{
    services.showAdsAnswer = true;
    startBreak(false);
    stepTo(100);
    AdsManager::reportAdsExpanded(kTypeInterstitialAds);
    stage.step();

    stage.run(plainScene());
    stage.step();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(AdsManager::getDelegate(), nullptr);
    EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback);
    EXPECT_EQ(events, (std::vector<std::string>{"ADS_SHOW", "ADS_CLOSE"}));

    AdsManager::reportAdsCollapsed(kTypeInterstitialAds);  // the advertisement closes later
    stage.advance(5);
    EXPECT_TRUE(doneFrames.empty());
}

TEST_F(AdLoadingLayerTest, AnOverlayThatGoesCancelsTheBreakStillPendingOnTheScene)
{
    startBreak(false);
    AdLoadingLayerBase::startBreakOnRunningScene<Zq_adLoadingLayer>(false, kBreakZOrder);
    overlay()->removeFromParent();  // before the pending break has started
    EXPECT_EQ(AdLoadingLayerBase::s_adShowAction.get(), nullptr);
    stage.advance(1);
    EXPECT_EQ(overlay(), nullptr);
}

// Coming back to the foreground starts an interstitial break on the running scene.
TEST_F(AdLoadingLayerTest, ComingBackToTheForegroundStartsAnInterstitialBreak)
{
    AppDelegate app;
    ASSERT_TRUE(stage.launch(app));
    stage.step();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    stage.step();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getParent(), stage.director().getRunningScene());
    EXPECT_EQ(overlay()->getLocalZOrder(), kBreakZOrder);
    services.calls.clear();
    stage.advance(1.5);
    EXPECT_EQ(services.calls, std::vector<std::string>{"showAds(4)"});
}

}  // namespace
