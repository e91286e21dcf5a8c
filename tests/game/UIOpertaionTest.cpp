// Leaving a step: "next" updates the progression and returns, through a plain transition screen
// and a page turn, to a new chooser; the start-over question of the home button and the back key
// leads, on yes, through a transition screen with an interstitial break to the home screen, and
// changes nothing on no.

#include "ChooserTestStage.h"

#include "ChangeLayer.h"
#include "HomeLayer.h"
#include "MyDialog.h"
#include "systemfunction/AdsManager.h"

#include "scene/Layer.h"
#include "scene/TransitionPageTurn.h"

namespace {

// Follows the ways out of a step from the call or tap to the screen that ends them, counting
// frames for each leg. The parameterized "next" test stores a progression, lets the game logic
// read it, leaves the step and then checks the transition screen, the page turn and the new
// chooser in turn. The start-over tests open a real chooser, wait for the dialog to come in and
// answer it. Each checks the stored progression as well as the screen, since "next" changes it and
// start-over must not.
constexpr int kPlainChangeFrames = 120;
constexpr int kPageTurnFrames = 108;
// The dialog's "in" animation, after which its buttons listen.
constexpr int kDialogInFrames = 30;

class UIOpertaionTest : public ChooserTestStage {
protected:
    // A scene standing for the step being left.
    stage::Layer* showStep()
    {
        stage::Layer* step = stage::Layer::create();
        show(step);
        return step;
    }
    // Writes straight to the stored settings, so call it before initStepNames or showChooser. It
    // sets flags and clears none: steps left out keep the state they had.
    void store(const std::vector<std::string>& unlocked, const std::string& pending)
    {
        for (const std::string& step : unlocked)
            stage::UserDefault::getInstance().setBoolForKey(step, true);
        stage::UserDefault::getInstance().setStringForKey(GameLogic::kWillUnlockStepKey, pending);
    }
    // Collects in the order of kSteps, so expected lists must be written in that order too.
    std::vector<std::string> unlockedSteps() const
    {
        std::vector<std::string> unlocked;
        for (const std::string& step : kSteps)
            if (logic().isStepUnlock(step))
                unlocked.push_back(step);
        return unlocked;
    }
    // Null both when no dialog is shown and when the one shown asks something else.
    MyDialog* askedToStartOver() const
    {
        MyDialog* dialog = layerOnScreen<MyDialog>();
        return dialog && dialog->text == UIOpertaion::startOverQuestion ? dialog : nullptr;
    }
};

// The progression before leaving, the step being left, and the progression expected afterwards.
struct NextCase {
    const char* name;
    std::vector<std::string> unlocked;
    std::string pending;
    std::string current;
    std::vector<std::string> unlockedAfter;
    std::string pendingAfter;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const NextCase& nextCase, std::ostream* out) { *out << nextCase.name; }

class UIOpertaionNextTest : public UIOpertaionTest, public testing::WithParamInterface<NextCase> {};

TEST_P(UIOpertaionNextTest, NextUpdatesTheProgressionAndReturnsToANewChooser)
{
    const NextCase& nextCase = GetParam();
    store(nextCase.unlocked, nextCase.pending);
    logic().initStepNames(kSteps);
    logic().setCurrentStep(nextCase.current);
    showStep();

    UIOpertaion::gotoChooseLayer();
    // Checked before any frame runs: the progression is updated within the call itself, not at the
    // end of the transition.
    EXPECT_EQ(unlockedSteps(), nextCase.unlockedAfter);
    EXPECT_EQ(logic().getWillUnlockStep(), nextCase.pendingAfter);

    // The new scene takes over with the next frame.
    stage.step();
    ChangeLayer* change = layerOnScreen<ChangeLayer>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getChangeType(), ChangeLayer::kPlain);
    advanceFrames(kPlainChangeFrames);
    EXPECT_NE(dynamic_cast<stage::TransitionPageTurn*>(stage.director().getRunningScene()), nullptr);
    EXPECT_NE(layerOnScreen<ChooseLayer>(), nullptr);
    advanceFrames(kPageTurnFrames);
    // Tests against the base class, so a transition of another kind still running would fail here
    // too.
    EXPECT_EQ(dynamic_cast<stage::TransitionScene*>(stage.director().getRunningScene()), nullptr);
    EXPECT_NE(layerOnScreen<ChooseLayer>(), nullptr);
    // One scene on the stack means that the screens replaced each other; pushed ones would pile up
    // with each step.
    EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
}

// The cases turn on whether the step being left is the pending one. If it is, it is unlocked and
// the next becomes pending; a replayed step, with another one pending, changes nothing. With
// nothing pending, the step after the current one is taken, so leaving DressUp makes PoseLayer
// pending. After the last step the pending name is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIOpertaionNextTest,
    testing::Values(
        NextCase{"ThePendingStepIsUnlockedAndTheNextOneIsPending", {}, "ChooseCakeLayer", "ChooseCakeLayer",
                 {"ChooseCakeLayer"}, "ChooseFlowerLayer"},
        NextCase{"AReplayedStepChangesNothing", {"ChooseCakeLayer"}, "ChooseFlowerLayer", "ChooseCakeLayer",
                 {"ChooseCakeLayer"}, "ChooseFlowerLayer"},
        NextCase{"WithNothingPendingTheStepAfterTheCurrentOneBecomesPending",
                 {"ChooseCakeLayer", "ChooseFlowerLayer", "MakeInvitationLayer", "DecorationRoon", "DressUp"}, "",
                 "DressUp", {"ChooseCakeLayer", "ChooseFlowerLayer", "MakeInvitationLayer", "DecorationRoon", "DressUp"},
                 "PoseLayer"},
        NextCase{"TheLastStepUnlocksEverything",
                 {"ChooseCakeLayer", "ChooseFlowerLayer", "MakeInvitationLayer", "DecorationRoon", "DressUp"},
                 "PoseLayer", "PoseLayer", ChooserTestStage::kSteps, ""}),
    [](const testing::TestParamInfo<NextCase>& info) { return info.param.name; });

TEST_F(UIOpertaionTest, YesToStartOverGoesHomeThroughAnInterstitialBreakAndKeepsTheProgression)
{
    // The current step set below equals the pending one, the very case in which "next" would
    // unlock it, so an unwanted update would show at the end.
    store({"ChooseCakeLayer"}, "ChooseFlowerLayer");
    ChooseLayer* chooser = showChooser();
    logic().setCurrentStep("ChooseFlowerLayer");
    advanceFrames(90);
    stage.tap("btn_home");
    stage.step();
    ASSERT_NE(askedToStartOver(), nullptr);
    advanceFrames(kDialogInFrames);
    stage.tap("btn_yes");
    advanceFrames(30);  // the dialog's "out", then the transition screen

    ChangeLayer* change = layerOnScreen<ChangeLayer>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getChangeType(), ChangeLayer::kInterstitialBreak);
    // Compares pointers without reading through the old chooser, which may be gone by now.
    EXPECT_NE(chooser, layerOnScreen<ChooseLayer>());
    advanceFrames(100);
    ASSERT_NE(AdLoadingLayerBase::s_currentInstance, nullptr);
    EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "showAds(4)"), services.calls.end());
    // The test plays the ad service's part: reporting a failed load ends the break, and the way
    // home must go on without an ad.
    AdsManager::reportAdsLoadFailed("no fill", kTypeInterstitialAds);
    advanceFrames(2 + kPageTurnFrames);
    EXPECT_NE(layerOnScreen<HomeLayer>(), nullptr);

    // All three parts of the progression are as set up, although the player went home.
    EXPECT_EQ(logic().getCurrentStep(), "ChooseFlowerLayer");
    EXPECT_EQ(logic().getWillUnlockStep(), "ChooseFlowerLayer");
    EXPECT_EQ(unlockedSteps(), std::vector<std::string>{"ChooseCakeLayer"});
}

struct AskCase {
    const char* name;
    bool byBackKey;
};

// The home button and the back key must ask the same question, so one test body runs for both.
class UIOpertaionAskTest : public UIOpertaionTest, public testing::WithParamInterface<AskCase> {};

TEST_P(UIOpertaionAskTest, NoToStartOverLeavesTheStepAsItWas)
{
    ChooseLayer* chooser = showChooser();
    advanceFrames(90);
    if (GetParam().byBackKey)
        stage.pressBack();
    else
        stage.tap("btn_home");
    stage.step();
    ASSERT_NE(askedToStartOver(), nullptr);
    advanceFrames(kDialogInFrames);
    stage.tap("btn_no");
    advanceFrames(60);
    EXPECT_EQ(layerOnScreen<MyDialog>(), nullptr);
    // Waits as long as a plain transition screen lasts, so that a change started late would be
    // caught by the checks below.
    advanceFrames(kPlainChangeFrames);
    // The same object as before, not a new chooser that merely looks alike.
    EXPECT_EQ(layerOnScreen<ChooseLayer>(), chooser);
    EXPECT_EQ(stage.director().getRunningScene(), chooser->getScene());
    // The test stored nothing, so the first step is the pending one, and answering no leaves it
    // so.
    EXPECT_EQ(logic().getWillUnlockStep(), "ChooseCakeLayer");
}

INSTANTIATE_TEST_SUITE_P(Ways, UIOpertaionAskTest,
                         testing::Values(AskCase{"HomeButton", false}, AskCase{"BackKey", true}),
                         [](const testing::TestParamInfo<AskCase>& info) { return info.param.name; });

}  // namespace
