// Advertising off ends every break at once; the demo card shows, swallows touches and closes on a
// tap or after its time, reported to the game's advertising delegate.

#include "AdsManager.h"
#include "AdsManagerDelegate.h"
#include "ServicesTestSupport.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/DemoAdCard.h"
#include "services/DesktopServices.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

namespace festoria::services {
namespace {

using testing::RecordingLauncher;
using testing::TempFolder;

// What an advertising break hears, as "name kind".
class RecordingBreak final : public AdsManagerDelegate {
public:
    // The delegate is shared by the whole process and is a bare pointer, so it is registered for
    // exactly this object's lifetime. Two recorders at once would take it from each other.
    RecordingBreak() { AdsManager::setDelegate(this); }
    ~RecordingBreak() override { AdsManager::setDelegate(nullptr); }

    std::vector<std::string> heard;

    void onAdsLoaded(int kind) override { heard.push_back("loaded " + std::to_string(kind)); }
    void onAdsLoadFailed(const std::string&, int kind) override { heard.push_back("failed " + std::to_string(kind)); }
    void onAdsExpanded(int kind) override { heard.push_back("expanded " + std::to_string(kind)); }
    void onAdsCollapsed(int kind) override { heard.push_back("collapsed " + std::to_string(kind)); }
};

using Heard = std::vector<std::string>;

class AdvertisingTest : public ::testing::Test {
protected:
    AdvertisingTest()
    {
        _stage.run(_scene);
        _stage.step();
        // A listener of the game's, below the card.
        auto* listener = stage::EventListenerTouchOneByOne::create();
        // Accepting the touch and counting it shows whether a tap got past the card to the game.
        listener->onTouchBegan = [this](stage::Touch*, stage::Event*) { ++gameTouches; return true; };
        stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _scene);
    }

    DesktopServices make(AdsMode ads)
    {
        // The settings file named here is never written, so no stored setting can influence these
        // tests.
        return DesktopServices(_stage.view(), _launcher, {.ads = ads, .privacyUrl = {}, .settingsFile = _settings / "none.json"});
    }
    int cardsOnScene() const
    {
        int cards = 0;
        // Adds one for a child that is a demo card at the card's own z-order; a card placed at
        // another depth would not count.
        for (stage::Node* child : _scene->getChildren())
            cards += dynamic_cast<DemoAdCard*>(child) && child->getLocalZOrder() == DemoAdCard::kZOrder;
        return cards;
    }
    // The offset starts at the visible origin, so the tap lands on the same spot of the view even
    // when part of the design is cropped.
    void tapTheMiddle() { _stage.tap(stage::Director::getInstance()->getVisibleOrigin() + stage::Vec2{320, 480}); }

    stage::testkit::HeadlessStage _stage;
    // Members are built in the order they are declared, so the stage already exists when the scene
    // is created.
    stage::Scene* _scene = stage::Scene::create();
    TempFolder _settings;
    RecordingLauncher _launcher;
    RecordingBreak adBreak;
    int gameTouches = 0;
};

TEST_F(AdvertisingTest, OffEveryRequestFailsAtOnce)
{
    DesktopServices services = make(AdsMode::None);
    EXPECT_FALSE(services.showAds(kTypeCrosspromoAds));
    EXPECT_FALSE(services.showAds(kTypeInterstitialAds));
    EXPECT_FALSE(services.isInterstitialPreloaded());
    EXPECT_FALSE(services.isFullScreenShowing());
    // The failures are heard without a frame in between, one for each request and with its own
    // kind: 2 for the cross promotion, 4 for the interstitial.
    EXPECT_EQ(adBreak.heard, (Heard{"failed 2", "failed 4"}));
    EXPECT_EQ(cardsOnScene(), 0);
}

TEST_F(AdvertisingTest, TheDemoCardShowsSwallowsTouchesAndClosesOnATap)
{
    DesktopServices services = make(AdsMode::Demo);
    EXPECT_TRUE(services.isInterstitialPreloaded());
    EXPECT_TRUE(services.showAds(kTypeInterstitialAds));
    // A request while a card is up still answers true, but adds neither a second card nor a second
    // "expanded".
    EXPECT_TRUE(services.showAds(kTypeInterstitialAds));  // already on screen
    EXPECT_TRUE(services.isFullScreenShowing());
    EXPECT_EQ(adBreak.heard, (Heard{"expanded 4"}));
    EXPECT_EQ(cardsOnScene(), 1);

    // The first tap closes the card and is swallowed, so the game's count stays at 0. With the
    // card gone, the same tap reaches the game and the count becomes 1.
    tapTheMiddle();
    EXPECT_EQ(gameTouches, 0);
    EXPECT_FALSE(services.isFullScreenShowing());
    EXPECT_EQ(adBreak.heard, (Heard{"expanded 4", "collapsed 4"}));
    EXPECT_EQ(cardsOnScene(), 0);

    tapTheMiddle();
    EXPECT_EQ(gameTouches, 1);
}

TEST_F(AdvertisingTest, TheDemoCardClosesAfterItsTime)
{
    DesktopServices services = make(AdsMode::Demo);
    ASSERT_TRUE(services.showAds(kTypeCrosspromoAds));
    // The time is counted in frames at 60 a second. If the card showed for 5 seconds, it would
    // still be up after 299 frames and gone after the 300th.
    const int frames = int(DemoAdCard::kShowSeconds * 60);
    _stage.step(frames - 1);
    EXPECT_TRUE(services.isFullScreenShowing());
    _stage.step();
    EXPECT_FALSE(services.isFullScreenShowing());
    EXPECT_EQ(adBreak.heard, (Heard{"expanded 2", "collapsed 2"}));
    EXPECT_EQ(cardsOnScene(), 0);
}

TEST_F(AdvertisingTest, ACardOutlivingItsServicesLeavesWithoutReporting)
{
    {
        // The inner block destroys the services while their card is on screen, and the card must
        // leave the scene at that moment.
        DesktopServices services = make(AdsMode::Demo);
        ASSERT_TRUE(services.showAds(kTypeInterstitialAds));
    }
    EXPECT_EQ(cardsOnScene(), 0);
    // Stepping past the card's whole time proves that no timer is left to report a late
    // "collapsed".
    _stage.step(int(DemoAdCard::kShowSeconds * 60) + 1);
    EXPECT_EQ(adBreak.heard, (Heard{"expanded 4"}));
}

}  // namespace
}  // namespace festoria::services
