// The transition screen on the frame clock with the real loading artwork: a plain change hands
// over two seconds after it came on, the others once their advertising break has ended (or, with
// a full-screen advertisement already up, once that one's break ends); the food bobs; the back
// key does nothing.

#include "ChooserTestStage.h"

#include "ChangeLayer.h"
#include "MyDialog.h"
#include "systemfunction/AdsManager.h"

#include "scene/Layer.h"

#include <cmath>

namespace {

constexpr int kPlainChangeFrames = 120;
// The break's overlay comes on a frame after the screen and asks for its advertisement 1.5 s later.
constexpr int kAdRequestFrame = 1 + 90;

class ChangeLayerTest : public ChooserTestStage {
protected:
    ChangeLayerTest() { show(stage::Layer::create()); }

    // The transition screen comes on in the next frame, which is stepped (frame 0).
    ChangeLayer* change(ChangeLayer::ChangeType type)
    {
        ChangeLayer::loading([this] { ++handOvers; }, type);
        stage.step();
        return layerOnScreen<ChangeLayer>();
    }
    bool asked(const std::string& call) const
    {
        return std::find(services.calls.begin(), services.calls.end(), call) != services.calls.end();
    }

    int handOvers = 0;
};

TEST_F(ChangeLayerTest, APlainChangeHandsOverTwoSecondsAfterItCameOn)
{
    ChangeLayer* screen = change(ChangeLayer::kPlain);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLocalZOrder(), ChangeLayer::kLocalZOrder);
    EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
    advanceFrames(kPlainChangeFrames - 1);
    EXPECT_EQ(handOvers, 0);
    advanceFrames(1);
    EXPECT_EQ(handOvers, 1);
    advanceFrames(kPlainChangeFrames);
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr);
    EXPECT_FALSE(asked("isFullScreenShowing()"));
}

TEST_F(ChangeLayerTest, TheThirdPieceOfEachFoodBobsTenPointsEveryOnePointEightSecondsFromItsTurn)
{
    ChangeLayer* screen = change(ChangeLayer::kPlain);
    struct Food {
        const char* name;
        int startFrame;  // 0.4 s apart
        float rest = 0;
    };
    Food foods[] = {{"donut2", 0}, {"BBQ2", 24}, {"cupcake2", 48}};
    for (Food& food : foods)
        food.rest = screen->findNodeByName(food.name)->getPositionY();
    // 0.9 s up, 0.9 s down.
    auto lift = [](int frame, int start) {
        const int phase = std::max(0, frame - start) % 108;
        return 10.0f * static_cast<float>(phase <= 54 ? phase : 108 - phase) / 54;
    };
    int frame = 0;
    for (int checkFrame : {20, 54, 78, 102, 130, 162, 200}) {
        advanceFrames(checkFrame - frame);
        frame = checkFrame;
        for (const Food& food : foods)
            EXPECT_NEAR(screen->findNodeByName(food.name)->getPositionY() - food.rest, lift(frame, food.startFrame), 0.01f)
                << food.name << " at frame " << frame;
    }
}

TEST_F(ChangeLayerTest, TheBackKeyDoesNothingOnTheTransitionScreen)
{
    change(ChangeLayer::kPlain);
    advanceFrames(10);
    stage.pressBack();
    advanceFrames(30);
    EXPECT_EQ(layerOnScreen<MyDialog>(), nullptr);
    advanceFrames(kPlainChangeFrames - 40);
    EXPECT_EQ(handOvers, 1);
}

struct BreakCase {
    const char* name;
    ChangeLayer::ChangeType type;
    const char* request;
};

void PrintTo(const BreakCase& breakCase, std::ostream* out) { *out << breakCase.name; }

class ChangeLayerBreakTest : public ChangeLayerTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(ChangeLayerBreakTest, HandsOverWhenItsAdvertisingBreakHasEnded)
{
    services.showAdsAnswer = true;
    change(GetParam().type);
    advanceFrames(1);
    AdLoadingLayerBase* overlay = AdLoadingLayerBase::s_currentInstance;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), stage.director().getRunningScene());
    EXPECT_EQ(overlay->getLocalZOrder(), ChangeLayer::kAdBreakZOrder);

    advanceFrames(kAdRequestFrame - 1);
    EXPECT_TRUE(asked(GetParam().request));
    services.fullScreenShowing = true;
    AdsManager::reportAdsExpanded(overlay->getAdKind());
    advanceFrames(600);
    EXPECT_EQ(handOvers, 0) << "still showing the advertisement";

    services.fullScreenShowing = false;
    AdsManager::reportAdsCollapsed(overlay->getAdKind());
    advanceFrames(2);
    EXPECT_EQ(handOvers, 1);
    advanceFrames(240);
    EXPECT_EQ(handOvers, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChangeLayerBreakTest,
                         testing::Values(BreakCase{"CrossPromotion", ChangeLayer::kCrossPromotionBreak, "showAds(2)"},
                                         BreakCase{"Interstitial", ChangeLayer::kInterstitialBreak, "showAds(4)"}),
                         [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST_F(ChangeLayerTest, WithAnAdvertisementAlreadyUpItWaitsForThatBreakToEnd)
{
    services.fullScreenShowing = true;
    change(ChangeLayer::kInterstitialBreak);
    advanceFrames(kAdRequestFrame + 300);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr);
    EXPECT_FALSE(asked("showAds(4)"));
    EXPECT_EQ(handOvers, 0);

    // The break that is already under way ends.
    ASSERT_TRUE(AdLoadingLayerBase::loadingDoneCallback);
    AdLoadingLayerBase::loadingDoneCallback();
    EXPECT_EQ(handOvers, 1);
}

}  // namespace
