// The step chooser on the frame clock with its real layout: buttons appearing 0.6 s apart, locked
// steps disabled, the pending step enabled, pulsing and celebrated, the rocking of a finished
// game, a chosen step leading through the transition screen once, and the home button's question.

#include "ChooserTestStage.h"

#include "ChangeLayer.h"
#include "MyDialog.h"

#include "particles/ParticleSystem.h"
#include "scene/TransitionScene.h"
#include "ui/Widget.h"

#include <cmath>

using stage::ui::Widget;

namespace {

// Counted from the frame the chooser comes on (frame 0).
constexpr int kButtonIntervalFrames = 36;
// At 60 frames a second this is 0.2 s, the time from a button's appearance to its sparkle and
// landing sound.
constexpr int kSparkleDelayFrames = 12;
// Frame 216, one interval after the sixth button has appeared at frame 180. The pending step is
// enabled on exactly this frame and not on 215, so a tap meant to choose it must not come earlier.
constexpr int kPendingFrame = 6 * kButtonIntervalFrames;
// Four seconds, counted from the tap on a step to the transition screen. The 120 frames below are
// counted on from there.
constexpr int kOpenDelayFrames = 240;
constexpr int kPlainChangeFrames = 120;

constexpr const char* kLandingSound = "sound/general/loading_3.mp3";
constexpr const char* kPendingSound = "sound/general/draw_success.mp3";
constexpr const char* kChooseSound = "sound/general/ingredients_out.mp3";

class ChooseLayerTest : public ChooserTestStage {
protected:
    // Looks among the direct children of the container only and gives null for a missing name or a
    // node that is no widget. Callers use the result unchecked, so a step renamed in the layout
    // crashes the test instead of failing an expectation.
    Widget* button(const std::string& step) const
    {
        return dynamic_cast<Widget*>(chooser->findNodeByName("container")->getChildByName(step));
    }
    // The result follows the playing order of kSteps, whatever order the steps were unlocked in.
    // Expected lists are compared element by element and must be in that order too.
    std::vector<std::string> enabledSteps() const
    {
        std::vector<std::string> enabled;
        for (const std::string& step : kSteps)
            if (button(step)->isEnabled())
                enabled.push_back(step);
        return enabled;
    }
    // Where the particle effects on the chooser are, in the world.
    std::vector<stage::Vec2> sparkles() const
    {
        std::vector<stage::Vec2> places;
        // Only effects added directly to the chooser count; one attached to a button would be
        // missed. The places keep the child order, which lets the first-visit test take back() as
        // the newest effect.
        for (stage::Node* child : chooser->getChildren())
            if (dynamic_cast<stage::ParticleSystem*>(child))
                places.push_back(chooser->convertToWorldSpace(child->getPosition()));
        return places;
    }
    static bool near(stage::Vec2 a, stage::Vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }
    // Writes straight to the store that the fixture has pointed at a temporary folder. It is
    // called before showChooser(), so that the chooser comes up with the finished state.
    void unlockEverything()
    {
        for (const std::string& step : kSteps)
            stage::UserDefault::getInstance().setBoolForKey(step, true);
        stage::UserDefault::getInstance().setStringForKey(GameLogic::kWillUnlockStepKey, "");
    }
    // Taps the step once every button has appeared and the pending one is enabled.
    void chooseAfterAppearing(const std::string& step)
    {
        advanceFrames(kPendingFrame);
        stage.tap(step);
    }

    // Null until a test assigns the result of showChooser(); button(), enabledSteps() and
    // sparkles() all go through it.
    ChooseLayer* chooser = nullptr;
};

TEST_F(ChooseLayerTest, FirstVisitShowsTheButtonsInTurnAndOnlyTheFirstStepPending)
{
    chooser = showChooser();
    EXPECT_EQ(logic().getAllStepNames(), kSteps);
    // The fixture starts with a fresh store, so this value was written while the chooser came up:
    // a first visit makes the first step pending by itself.
    EXPECT_EQ(stage::UserDefault::getInstance().getStringForKey(GameLogic::kWillUnlockStepKey, ""), kSteps[0]);
    for (const std::string& step : kSteps) {
        // At frame 0 even the first button is still hidden. Each waits enlarged and turned by -110
        // degrees, and is expected upright at scale 1 by the pending frame.
        EXPECT_FALSE(button(step)->isVisible()) << step;
        EXPECT_FALSE(logic().isStepUnlock(step)) << step;
        EXPECT_FLOAT_EQ(button(step)->getScale(), 1.3f) << step;
        EXPECT_FLOAT_EQ(button(step)->getRotation(), -110) << step;
    }
    EXPECT_TRUE(enabledSteps().empty());
    advanceFrames(kSparkleDelayFrames);
    ASSERT_EQ(sparkles().size(), 1u);
    const stage::Size tile = button(kSteps[0])->getContentSize();
    // Half the content size is the middle of the tile whatever its anchor point is. The pending
    // celebration further down is instead expected at the button's anchor, hence the AR conversion
    // there.
    EXPECT_TRUE(near(sparkles()[0], button(kSteps[0])->convertToWorldSpace({tile.width / 2, tile.height / 2})));

    int frame = kSparkleDelayFrames;
    for (size_t i = 1; i < kSteps.size(); ++i) {
        const int appears = static_cast<int>(i) * kButtonIntervalFrames;
        // Stops one frame short of the appearance, so that both the hidden and the visible side
        // are checked. For i = 1 the button is due at frame 36: 36 - 1 - 12 = 23 frames lead to
        // frame 35, one more to 36, and the sparkle follows at 48.
        advanceFrames(appears - 1 - frame);
        EXPECT_FALSE(button(kSteps[i])->isVisible()) << kSteps[i];
        EXPECT_TRUE(button(kSteps[i - 1])->isVisible()) << kSteps[i - 1];
        advanceFrames(1);
        EXPECT_TRUE(button(kSteps[i])->isVisible()) << kSteps[i];
        // The i earlier buttons have each landed with one sound; this button adds its own only
        // with its sparkle, 12 frames after it became visible.
        EXPECT_EQ(timesPlayed(kLandingSound), static_cast<int>(i)) << "before the sparkle of " << kSteps[i];
        advanceFrames(kSparkleDelayFrames);
        EXPECT_EQ(timesPlayed(kLandingSound), static_cast<int>(i) + 1) << "with the sparkle of " << kSteps[i];
        frame = appears + kSparkleDelayFrames;
    }

    // The pending step: enabled, celebrated, pulsing.
    advanceFrames(kPendingFrame - 1 - frame);
    // This is frame 215: the loop ended at 180 + 12 = 192 and 23 frames were added. Every button
    // is visible by now, yet none may be enabled.
    EXPECT_TRUE(enabledSteps().empty());
    EXPECT_EQ(timesPlayed(kPendingSound), 0);
    // Counted right before the celebration, because effects of the landings may still be on the
    // chooser. Only the difference of one over the next frame matters.
    const size_t sparklesBefore = sparkles().size();
    advanceFrames(1);
    EXPECT_EQ(enabledSteps(), std::vector<std::string>{kSteps[0]});
    EXPECT_EQ(timesPlayed(kPendingSound), 1);
    ASSERT_EQ(sparkles().size(), sparklesBefore + 1);
    EXPECT_TRUE(near(sparkles().back(), button(kSteps[0])->convertToWorldSpaceAR({0, 0})));
    for (const std::string& step : kSteps) {
        EXPECT_FLOAT_EQ(button(step)->getRotation(), 0) << step;
        EXPECT_NEAR(button(step)->getScale(), 1.0f, 1e-3f) << step;
    }
    // One pulse takes 36 frames: 18 up to scale 1.1 and 18 back to 1.0. Checking both ends tells a
    // pulse from a button that merely grew.
    advanceFrames(18);
    EXPECT_NEAR(button(kSteps[0])->getScale(), 1.1f, 1e-3f);
    advanceFrames(18);
    EXPECT_NEAR(button(kSteps[0])->getScale(), 1.0f, 1e-3f);
    for (size_t i = 1; i < kSteps.size(); ++i)
        EXPECT_FLOAT_EQ(button(kSteps[i])->getScale(), 1.0f) << kSteps[i];
    // A full pulse has passed since the celebration, so the sound must not repeat with the
    // pulsing.
    EXPECT_EQ(timesPlayed(kPendingSound), 1);
    EXPECT_EQ(audio.backend().musicPath(), ChooseLayer::kMusic);
}

struct PendingCase {
    const char* name;
    // Must be in playing order and lie before the pending step, because the test appends the
    // pending step and compares the whole list with enabledSteps().
    std::vector<std::string> unlocked;
    std::string pending;
    // The step last chosen. When it equals the pending one the player has already been there, and
    // the step is enabled and pulses without a celebration.
    std::string current;
    bool celebrated;
};

void PrintTo(const PendingCase& pendingCase, std::ostream* out) { *out << pendingCase.name; }

class ChooseLayerPendingTest : public ChooseLayerTest, public testing::WithParamInterface<PendingCase> {};

TEST_P(ChooseLayerPendingTest, ThePendingStepIsEnabledAndPulsesAndIsCelebratedUnlessItIsTheCurrentStep)
{
    const PendingCase& pendingCase = GetParam();
    for (const std::string& step : pendingCase.unlocked)
        stage::UserDefault::getInstance().setBoolForKey(step, true);
    // The store and the current step have to be in place before the chooser is created, since they
    // decide what it enables and whether it celebrates.
    stage::UserDefault::getInstance().setStringForKey(GameLogic::kWillUnlockStepKey, pendingCase.pending);
    logic().setCurrentStep(pendingCase.current);

    chooser = showChooser();
    // Nine frames into the 18-frame rise from 1.0 to 1.1, far enough for the pending button to be
    // above 1.04 while the unlocked ones rest at 1.
    advanceFrames(kPendingFrame + 9);

    std::vector<std::string> enabled = pendingCase.unlocked;
    enabled.push_back(pendingCase.pending);
    EXPECT_EQ(enabledSteps(), enabled);
    EXPECT_GT(button(pendingCase.pending)->getScale(), 1.04f) << "pulsing";
    for (const std::string& step : pendingCase.unlocked)
        EXPECT_FLOAT_EQ(button(step)->getScale(), 1.0f) << step;
    EXPECT_EQ(timesPlayed(kPendingSound), pendingCase.celebrated ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseLayerPendingTest,
    testing::Values(
        PendingCase{"JustBecameAvailable", {"ChooseCakeLayer"}, "ChooseFlowerLayer", "ChooseCakeLayer", true},
        PendingCase{"BackFromItByTheHomeButton", {"ChooseCakeLayer"}, "ChooseFlowerLayer", "ChooseFlowerLayer", false},
        PendingCase{"LastStepAfterAReplay",
                    {"ChooseCakeLayer", "ChooseFlowerLayer", "MakeInvitationLayer", "DecorationRoon", "DressUp"},
                    "PoseLayer",
                    "ChooseFlowerLayer",
                    true}),
    [](const testing::TestParamInfo<PendingCase>& info) { return info.param.name; });

TEST_F(ChooseLayerTest, EveryButtonRocksOnceEveryStepIsUnlocked)
{
    unlockEverything();
    chooser = showChooser();
    // 5 * 36 + 12 = frame 192, when the last button sparkles. The check one frame earlier leaves
    // out the last button, which appeared only at frame 180.
    const int lastSparkle = 5 * kButtonIntervalFrames + kSparkleDelayFrames;
    advanceFrames(lastSparkle - 1);
    for (size_t i = 0; i + 1 < kSteps.size(); ++i)
        EXPECT_FLOAT_EQ(button(kSteps[i])->getRotation(), 0) << kSteps[i] << " before the last sparkle";

    // The longest wait (1.9 s) and the tilt (0.85 s) later, every button swings between 15 and -15.
    advanceFrames(1 + 114 + 51 + 10);
    // The wait above is 1 + 114 + 51 + 10 frames, which leads from 191 to 367. Rotations are kept
    // per step, because the buttons wait for different times and a single snapshot cannot show
    // that they move.
    std::vector<float> before;
    for (const std::string& step : kSteps) {
        const float rotation = button(step)->getRotation();
        EXPECT_LE(std::fabs(rotation), 15.001f) << step;
        before.push_back(rotation);
    }
    // Half a second later every button must have turned by more than one degree; a button stuck at
    // a tilt within the limits would fail here.
    advanceFrames(30);
    for (size_t i = 0; i < kSteps.size(); ++i)
        EXPECT_GT(std::fabs(button(kSteps[i])->getRotation() - before[i]), 1.0f) << kSteps[i] << " rocks";
    EXPECT_EQ(enabledSteps(), kSteps);
    EXPECT_EQ(timesPlayed(kPendingSound), 0);
}

TEST_F(ChooseLayerTest, AChosenStepJumpsToTheMiddleAndTheOthersShrink)
{
    chooser = showChooser();
    chooseAfterAppearing(kSteps[0]);
    EXPECT_EQ(logic().getCurrentStep(), kSteps[0]);
    EXPECT_EQ(timesPlayed(kChooseSound), 1);
    advanceFrames(30);

    stage::Node* container = chooser->findNodeByName("container");
    // The anchor point of the container, taken to the world, is the place the chosen button must
    // reach. Both points are compared in world space, so the button's own parent and anchor do not
    // matter.
    const stage::Vec2 middle = container->convertToWorldSpace(container->getAnchorPointInPoints());
    const stage::Vec2 landed = button(kSteps[0])->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(landed.x, middle.x, 0.01f);
    EXPECT_NEAR(landed.y, middle.y, 0.01f);
    // Raises the chosen button above its neighbours while they shrink to nothing.
    EXPECT_EQ(button(kSteps[0])->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(button(kSteps[0])->getScale(), 1.2f);
    for (size_t i = 1; i < kSteps.size(); ++i)
        EXPECT_FLOAT_EQ(button(kSteps[i])->getScale(), 0) << kSteps[i];
    // Then it lands with a squash around its new scale, a burst of stars and a cheer.
    advanceFrames(8);
    // The squash is vertical only: the height goes to 1.2 * 0.9 = 1.08 while the width stays at
    // 1.2.
    EXPECT_NEAR(button(kSteps[0])->getScaleY(), 1.2f * 0.9f, 0.02f);
    EXPECT_NEAR(button(kSteps[0])->getScaleX(), 1.2f, 0.02f);
    EXPECT_EQ(timesPlayed("sound/done.mp3"), 1);
}

TEST_F(ChooseLayerTest, TappingAStepTwiceOpensItOnce)
{
    chooser = showChooser();
    chooseAfterAppearing(kSteps[0]);
    const int secondTapFrames = 3;
    // The second tap goes to where the button is at this moment, as it is already on its way to
    // the middle. Its three frames run on the same clock and are subtracted from the delay: 3 +
    // 236 + 1 = 240.
    stage.tap(stage.centerOf(kSteps[0]), secondTapFrames);
    advanceFrames(kOpenDelayFrames - secondTapFrames - 1);
    EXPECT_EQ(layerOnScreen<ChangeLayer>(), nullptr);
    advanceFrames(1);
    ASSERT_NE(layerOnScreen<ChangeLayer>(), nullptr) << "4 s after the first tap";
    advanceFrames(kPlainChangeFrames);
    // The count is read after the transition has run its full time, so a second opening started by
    // the second tap would show up here.
    EXPECT_EQ(ChooseLayer::stepChangeCount, 1);
    EXPECT_EQ(timesPlayed(kChooseSound), 1);
}

TEST_F(ChooseLayerTest, AStepNamingNoSceneLeavesTheTransitionScreenShowing)
{
    // The real layout, its first step renamed to a class nobody registers.
    TempFolder edited;
    std::string layout = *stage::FileUtils::getInstance().getStringFromFile(ChooseLayer::kLayoutFile);
    // Only the first occurrence of the name is replaced. If the layout no longer contained it,
    // replace() would throw and end the test.
    layout.replace(layout.find(kSteps[0]), kSteps[0].size(), "NoSuchStepLayer");
    ASSERT_TRUE(stage::FileUtils::getInstance().writeStringToFile(layout, edited.path() + ChooseLayer::kLayoutFile));
    // The temporary folder comes first so that the edited layout wins over the packed one; the
    // other two paths stay for the artwork.
    stage::FileUtils::getInstance().setSearchPaths({edited.path(), "artbase/", "android/"});

    chooser = showChooser();
    chooseAfterAppearing("NoSuchStepLayer");
    // 240 frames to the transition screen, 120 until it hands over, and three more seconds in
    // which a scene change would have shown itself.
    advanceFrames(kOpenDelayFrames + kPlainChangeFrames + 180);
    ChangeLayer* change = layerOnScreen<ChangeLayer>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getChangeType(), ChangeLayer::kPlain);
    EXPECT_EQ(dynamic_cast<stage::TransitionScene*>(stage.director().getRunningScene()), nullptr);
    EXPECT_EQ(logic().getCurrentStep(), "NoSuchStepLayer");
}

struct OpeningCase {
    // Value of the counter before the tap. The opening under test is therefore one higher: 2
    // stands for the third opening.
    int openingsBefore;
    ChangeLayer::ChangeType type;
};

class ChooseLayerOpeningTest : public ChooseLayerTest, public testing::WithParamInterface<OpeningCase> {};

TEST_P(ChooseLayerOpeningTest, EveryThirdOpeningHasAnInterstitialAndEverySixthACrossPromotion)
{
    // Overrides the zero set by the fixture. The counter is static, so it is the fixture's reset
    // that keeps one case from leaking into the next.
    ChooseLayer::stepChangeCount = GetParam().openingsBefore;
    chooser = showChooser();
    chooseAfterAppearing(kSteps[0]);
    advanceFrames(kOpenDelayFrames);
    ChangeLayer* change = layerOnScreen<ChangeLayer>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getChangeType(), GetParam().type);
    EXPECT_EQ(ChooseLayer::stepChangeCount, GetParam().openingsBefore + 1);
}

// Openings 3 and 9 get the interstitial. Openings 6 and 12 are multiples of three as well, but
// there the cross promotion takes precedence; 1 and 2 stay plain.
INSTANTIATE_TEST_SUITE_P(Openings, ChooseLayerOpeningTest,
                         testing::Values(OpeningCase{0, ChangeLayer::kPlain}, OpeningCase{1, ChangeLayer::kPlain},
                                         OpeningCase{2, ChangeLayer::kInterstitialBreak},
                                         OpeningCase{5, ChangeLayer::kCrossPromotionBreak},
                                         OpeningCase{8, ChangeLayer::kInterstitialBreak},
                                         OpeningCase{11, ChangeLayer::kCrossPromotionBreak}));

TEST_F(ChooseLayerTest, TheHomeButtonAsksToStartOverInsteadOfOpeningAStep)
{
    chooser = showChooser();
    advanceFrames(kPendingFrame);
    stage.tap("btn_home");
    advanceFrames(2);
    MyDialog* dialog = layerOnScreen<MyDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text, UIOpertaion::startOverQuestion);
    EXPECT_EQ(dialog->getLayoutFile(), MyDialog::twoBtnPath);

    // Waits as long as a chosen step would need to open and hand over, 360 frames, before checking
    // that the same chooser is still on screen and nothing was counted.
    advanceFrames(kOpenDelayFrames + kPlainChangeFrames);
    EXPECT_EQ(layerOnScreen<ChooseLayer>(), chooser);
    EXPECT_EQ(ChooseLayer::stepChangeCount, 0);
    EXPECT_EQ(logic().getCurrentStep(), "");
    EXPECT_EQ(timesPlayed(kChooseSound), 0);
}

}  // namespace
