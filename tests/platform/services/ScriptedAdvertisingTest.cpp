// Scripted advertising on the frame clock, heard as the game's advertising break hears it: what a
// request answers, what follows and in which frame, the card while one shows, a late one used up
// by being shown, and a new answer replacing the old one.

#include "AdsManager.h"
#include "AdsManagerDelegate.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/ScriptedAdCard.h"
#include "services/ScriptedAdvertising.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace festoria::services {
namespace {

using Mode = script::AdsAnswer::Mode;
using Heard = std::vector<std::string>;

class ScriptedAdvertisingTest : public ::testing::Test {
protected:
    ScriptedAdvertisingTest()
    {
        _stage.run(_scene);
        _stage.step();
    }

    // What a break hears, as "FRAME event KIND" with frames counted from the test's start. Like
    // the game's break, it asks again when an advertisement it waits for has loaded.
    class RecordingBreak final : public AdsManagerDelegate {
    public:
        explicit RecordingBreak(ScriptedAdvertisingTest& test) : _test(test) { AdsManager::setDelegate(this); }
        ~RecordingBreak() override { AdsManager::setDelegate(nullptr); }

        Heard heard;
        ScriptedAdvertising* askAgainOn = nullptr;

        void onAdsLoaded(int kind) override
        {
            hear("loaded", kind);
            if (askAgainOn)
                askAgainOn->show(kind);
        }
        void onAdsLoadFailed(const std::string&, int kind) override { hear("failed", kind); }
        void onAdsExpanded(int kind) override { hear("expanded", kind); }
        void onAdsCollapsed(int kind) override { hear("collapsed", kind); }

    private:
        void hear(const char* event, int kind)
        {
            heard.push_back(std::to_string(_test.frame()) + " " + event + " " + std::to_string(kind));
        }
        ScriptedAdvertisingTest& _test;
    };

    // Frames run since the test began, counting the one running: what happens in the n-th frame
    // after a request is heard at n, what happens at the request itself at 0.
    int frame() const { return _frames; }
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            ++_frames;
            _stage.step();
        }
    }
    int cards() const
    {
        int count = 0;
        for (stage::Node* child : _scene->getChildren())
            count += child->getName() == ScriptedAdCard::kNodeName && child->getLocalZOrder() == ScriptedAdCard::kZOrder;
        return count;
    }

    stage::testkit::HeadlessStage _stage;
    stage::Scene* _scene = stage::Scene::create();
    int _frames = 0;
    RecordingBreak adBreak{*this};
};

struct RequestCase {
    const char* name;
    script::AdsAnswer answer;
    bool shownAtOnce;
    bool readyBefore;
    Heard heard;  // within 8 s of one interstitial request at frame 0
};

class ScriptedAdvertisingRequestTest : public ScriptedAdvertisingTest,
                                       public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ScriptedAdvertisingRequestTest, OneRequestAndWhatFollows)
{
    const RequestCase& c = GetParam();
    ScriptedAdvertising ads(c.answer);
    adBreak.askAgainOn = &ads;
    EXPECT_EQ(ads.isInterstitialReady(), c.readyBefore);
    EXPECT_EQ(ads.show(kTypeInterstitialAds), c.shownAtOnce);

    // While one shows it is on screen, with its card, and asking again changes nothing.
    std::optional<int> closedAt;
    for (int i = 0; i < 8 * 60; ++i) {
        if (ads.isShowing()) {
            EXPECT_EQ(cards(), 1) << "frame " << frame();
            EXPECT_TRUE(ads.show(kTypeInterstitialAds));
        } else {
            EXPECT_EQ(cards(), 0) << "frame " << frame();
        }
        step();
    }
    EXPECT_EQ(adBreak.heard, c.heard);
    EXPECT_FALSE(ads.isShowing());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ScriptedAdvertisingRequestTest,
    ::testing::Values(RequestCase{"none", {Mode::None}, false, false, {}},
                      RequestCase{"fail", {Mode::Fail}, false, false, {"1 failed 4"}},
                      RequestCase{"show_2", {Mode::Show, 2}, true, true, {"0 expanded 4", "120 collapsed 4"}},
                      RequestCase{"show_half", {Mode::Show, 0.5}, true, true, {"0 expanded 4", "30 collapsed 4"}},
                      RequestCase{"late_1",
                                  {Mode::Late, 1},
                                  false,
                                  false,
                                  {"60 loaded 4", "60 expanded 4", "240 collapsed 4"}},
                      RequestCase{"late_10", {Mode::Late, 10}, false, false, {}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptedAdvertisingTest, ALateOneIsReadyOnceLoadedAndUsedUpByBeingShown)
{
    ScriptedAdvertising ads({Mode::Late, 0.5});
    EXPECT_FALSE(ads.show(kTypeCrosspromoAds));
    EXPECT_FALSE(ads.show(kTypeCrosspromoAds));  // on its way already: one load
    step(30);
    EXPECT_EQ(adBreak.heard, (Heard{"30 loaded 2"}));
    EXPECT_TRUE(ads.isInterstitialReady());

    EXPECT_TRUE(ads.show(kTypeInterstitialAds));
    EXPECT_FALSE(ads.isInterstitialReady());
    step(int(ScriptedAdvertising::kLateShowSeconds * 60));
    EXPECT_FALSE(ads.isShowing());
    EXPECT_FALSE(ads.show(kTypeInterstitialAds));
    step(30);
    EXPECT_EQ(adBreak.heard, (Heard{"30 loaded 2", "30 expanded 4", "210 collapsed 4", "240 loaded 4"}));
}

TEST_F(ScriptedAdvertisingTest, ANewAnswerDropsWhatTheOldOneHadOnItsWayButNotTheOneOnScreen)
{
    ScriptedAdvertising ads({Mode::Fail});
    EXPECT_FALSE(ads.show(kTypeInterstitialAds));
    ads.answer({Mode::Late, 0.5});
    EXPECT_FALSE(ads.show(kTypeInterstitialAds));
    ads.answer({Mode::Show, 1});
    EXPECT_TRUE(ads.show(kTypeInterstitialAds));
    ads.answer({Mode::None});
    EXPECT_TRUE(ads.isShowing());
    EXPECT_FALSE(ads.isInterstitialReady());
    step(120);
    EXPECT_EQ(adBreak.heard, (Heard{"0 expanded 4", "60 collapsed 4"}));
    EXPECT_FALSE(ads.show(kTypeInterstitialAds));
}

TEST_F(ScriptedAdvertisingTest, TheCardSwallowsEveryTouch)
{
    int gameTouches = 0;
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](stage::Touch*, stage::Event*) { return ++gameTouches, true; };
    stage::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _scene);
    const stage::Vec2 middle = stage::Director::getInstance()->getVisibleOrigin() + stage::Vec2{320, 480};

    ScriptedAdvertising ads({Mode::Show, 1});
    ASSERT_TRUE(ads.show(kTypeInterstitialAds));
    _stage.tap(middle);
    EXPECT_EQ(gameTouches, 0);
    EXPECT_TRUE(ads.isShowing());  // a tap does not close it

    step(60);
    _stage.tap(middle);
    EXPECT_EQ(gameTouches, 1);
}

}  // namespace
}  // namespace festoria::services
