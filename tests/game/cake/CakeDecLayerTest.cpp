// The tiered cake on the frame clock with its real layout: the stand's entrance, the five tiers
// built strictly in order, the decoration tabs after the fifth, the icon bar, the two buttons and
// the registry.

#include "CakeDecStage.h"

#include "ChooseCakeLayer.h"
#include "DynObject.h"
#include "SoundPlayer.h"
#include "cake/CakeIconList.h"

#include "scene/TransitionFade.h"
#include "ui/CheckBox.h"

#include <cmath>

using stage::Node;
using stage::Vec2;

namespace {

constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
constexpr const char* kBarSound = "sound/select.mp3";
constexpr const char* kLandingSound = "sound/done.mp3";
const std::string kTiered = "PNG/Lumivale_CAKE/CAKE PNG/7/";

void expectNear(Vec2 actual, Vec2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

class CakeDecLayerTest : public CakeDecStage {
protected:
    Vec2 worldOf(const Node* n) const { return n->convertToWorldSpaceAR({0, 0}); }
    // Where the finger prompt shows the piece of that tier.
    void expectPromptOn(int tier) const
    {
        ASSERT_TRUE(finger()->isVisible()) << "prompt on " << tier;
        // It bobs up to 10 points above the piece.
        const Vec2 offset = worldOf(finger()) - worldOf(node(piece(tier)));
        EXPECT_NEAR(offset.x, 0, 0.01f) << "prompt on " << tier;
        EXPECT_GE(offset.y, -0.01f) << "prompt on " << tier;
        EXPECT_LE(offset.y, 10.01f) << "prompt on " << tier;
    }
    // Taps every piece still on show but the prompted one: none of them pulses or takes the prompt.
    void expectOnlyPromptedPieceReacts(int prompted)
    {
        const bool prompting = finger()->isVisible();
        for (int tier = prompted + 1; tier < CakeDecLayer::kTierCount; ++tier) {
            stage.tap(piece(tier));
            advanceFrames(6);  // a tapped piece would be growing now
            EXPECT_FLOAT_EQ(node(piece(tier))->getScale(), 1.0f) << "tapped " << tier << " while " << prompted
                                                                 << " is prompted";
            EXPECT_EQ(finger()->isVisible(), prompting) << "tapped " << tier << " while " << prompted << " is prompted";
            advanceFrames(20);
        }
    }
    bool transitionRunning() const { return dynamic_cast<stage::TransitionScene*>(stage.director().getRunningScene()); }
    stage::ui::CheckBox* tab(const std::string& category) const
    {
        return dynamic_cast<stage::ui::CheckBox*>(node(category));
    }
    std::vector<std::string> listedIcons() const
    {
        std::vector<std::string> paths;
        for (const auto& cell : iconList()->getItems())
            paths.push_back(pictureOf(cell.get()));
        return paths;
    }
    static std::vector<std::string> fullPaths(const std::vector<std::string>& paths)
    {
        std::vector<std::string> full;
        for (const std::string& path : paths)
            full.push_back(stage::FileUtils::getInstance().fullPathForFilename(path));
        return full;
    }
    // The bar's place in its holder once "hide_icon" has played.
    float hiddenBarY() const { return -80; }
};

TEST_F(CakeDecLayerTest, IsRegisteredByName)
{
    stage::RefPtr<stage::Ref> made(dynamic_cast<stage::Ref*>(DynObject::createDynObject("CakeDecLayer")));
    EXPECT_NE(dynamic_cast<CakeDecLayer*>(made.get()), nullptr);
}

TEST_F(CakeDecLayerTest, TheStandFliesInFromBelowThenTheFirstPieceIsPrompted)
{
    // The step chooser's music was on before.
    SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(ChooseLayer::kMusic);
    showScene();
    Node* const eatContainer = stand();
    EXPECT_TRUE(eatContainer->isVisible());
    EXPECT_EQ(timesPlayed(kFlyInSound), 1);
    EXPECT_EQ(audio.backend().musicPath(), CakeDecLayer::kMusic);
    EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "setMultTouch(true)"), services.calls.end());
    for (const char* hidden : {"btn_next", "icon_bg", "cake", "toppers", "cream", "tray", "cake_topper",
                               "cake_topper_0", "cake_topper_1"})
        EXPECT_FALSE(node(hidden)->isVisible()) << hidden;
    for (int tier = 0; tier < CakeDecLayer::kTierCount; ++tier)
        EXPECT_FALSE(node(slot(tier))->isVisible()) << slot(tier);

    // Still on its way: below its place, nothing prompted, no piece listens.
    advanceFrames(kStandFlightFrames - 2);
    EXPECT_FALSE(finger()->isVisible());
    const Vec2 home = stand()->getPosition();
    EXPECT_LT(stand()->getPositionY(), home.y + 150);
    stage.tap(piece(0));
    advanceFrames(2);
    EXPECT_FALSE(tab("cake")->isVisible());

    advanceFrames(1);
    expectPromptOn(0);
    EXPECT_TRUE(node("btn_reset")->isVisible());
    EXPECT_FALSE(node("btn_next")->isVisible());
}

TEST_F(CakeDecLayerTest, TiersAreBuiltStrictlyInOrderEachAfterTheFirstDesignOfTheOneBefore)
{
    showLandedScene();
    for (int tier = 0; tier < CakeDecLayer::kTierCount; ++tier) {
        expectPromptOn(tier);
        expectOnlyPromptedPieceReacts(tier);

        stage.tap(piece(tier));
        advanceFrames(4);
        EXPECT_FALSE(finger()->isVisible()) << tier;
        EXPECT_GT(node(piece(tier))->getScale(), 1.0f) << "the piece pulses";
        if (tier == 0) {
            // The cake tab comes in and opens the tier designs.
            EXPECT_TRUE(tab("cake")->isVisible());
            EXPECT_TRUE(tab("cake")->isSelected());
            advanceSeconds(kBarOpenSeconds);
            EXPECT_EQ(timesPlayed(kBarSound), 1);
            EXPECT_EQ(listedIcons(), fullPaths(CakeIconList::iconPaths("cake")));
        }
        // The tapped piece waits for its design; the next is not yet touchable.
        expectOnlyPromptedPieceReacts(tier);
        EXPECT_FALSE(finger()->isVisible());
        EXPECT_TRUE(node(piece(tier))->isVisible());

        const size_t design = static_cast<size_t>(3 * tier + 2);
        chooseIcon(design);
        EXPECT_FALSE(node(piece(tier))->isVisible()) << tier;
        EXPECT_TRUE(node(slot(tier))->isVisible()) << tier;
        EXPECT_TRUE(shows(node(slot(tier)), kTiered + "cake/cake" + std::to_string(tier) + "/cake" +
                                                std::to_string(design - 1) + ".png"))
            << pictureOf(slot(tier));
        EXPECT_EQ(timesPlayed(kLandingSound), tier + 1);
    }
}

TEST_F(CakeDecLayerTest, ASecondDesignForATierChangesItsPictureButNotThePrompt)
{
    showLandedScene();
    buildTier(0, 1);
    expectPromptOn(1);
    chooseIcon(7);
    EXPECT_TRUE(shows(node(slot(0)), kTiered + "cake/cake0/cake6.png")) << pictureOf(slot(0));
    // The prompt is not started again: it still bobs by 10 points, no more.
    float highest = 0;
    for (int frame = 0; frame < 45; ++frame, advanceFrames(1)) {
        expectPromptOn(1);
        highest = std::max(highest, worldOf(finger()).y - worldOf(node(piece(1))).y);
    }
    EXPECT_NEAR(highest, 10, 0.5f);
    expectOnlyPromptedPieceReacts(1);
    EXPECT_TRUE(node(piece(1))->isVisible());
    EXPECT_FALSE(node(slot(1))->isVisible());

    // The next tier goes on as before.
    buildTier(1, 2);
    expectPromptOn(2);
    EXPECT_TRUE(shows(node(slot(1)), kTiered + "cake/cake1/cake1.png"));
}

TEST_F(CakeDecLayerTest, TheDecorationTabsAndNextComeOnlyWithTheFifthTiersFirstDesign)
{
    showLandedScene();
    for (int tier = 0; tier < CakeDecLayer::kTierCount - 1; ++tier) {
        buildTier(tier, 1);
        EXPECT_FALSE(node("btn_next")->isVisible()) << tier;
        EXPECT_TRUE(tab("cake")->isVisible()) << tier;
        for (const char* category : {"toppers", "cream", "tray"})
            EXPECT_FALSE(tab(category)->isVisible()) << category << " after tier " << tier;
    }
    std::map<std::string, Vec2> homes;
    for (const char* category : {"toppers", "cream", "tray"})
        homes[category] = tab(category)->getPosition();
    stage.tap(piece(4));
    advanceFrames(4);
    tapIcon(1);
    advanceFrames(kFlightFrames - 1);
    EXPECT_FALSE(node("btn_next")->isVisible());
    advanceFrames(2);
    EXPECT_TRUE(node("btn_next")->isVisible());
    EXPECT_FALSE(tab("cake")->isVisible());
    EXPECT_FALSE(finger()->isVisible());

    // The three tabs rise elastically from below into their places; the bar goes down.
    for (const char* category : {"toppers", "cream", "tray"}) {
        EXPECT_TRUE(tab(category)->isVisible()) << category;
        EXPECT_LT(worldOf(tab(category)).y, 50) << category << " comes from below the screen";
    }
    advanceSeconds(1);
    for (const char* category : {"toppers", "cream", "tray"})
        expectNear(tab(category)->getPosition(), homes[category], category);
    EXPECT_NEAR(node("icon_bg")->getPositionY(), hiddenBarY(), 0.01f);
    // Next stands still; it does not pulse.
    const float scale = node("btn_next")->getScale();
    advanceSeconds(3);
    EXPECT_FLOAT_EQ(node("btn_next")->getScale(), scale);
}

TEST_F(CakeDecLayerTest, NoTouchReachesTheSceneWhileATierDesignFlies)
{
    showLandedScene();
    stage.tap(piece(0));
    advanceSeconds(kBarOpenSeconds);
    tapIcon(1);
    for (int frame = 1; frame < kFlightFrames; ++frame) {
        advanceFrames(1);
        ASSERT_FALSE(inputOn()) << frame;
    }
    EXPECT_EQ(timesPlayed(kLandingSound), 0);
    advanceFrames(1);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(timesPlayed(kLandingSound), 1);
}

TEST_F(CakeDecLayerTest, AnIconTappedDuringATierFlightIsNotHeard)
{
    showLandedScene();
    stage.tap(piece(0));
    advanceSeconds(kBarOpenSeconds);
    tapIcon(1);
    advanceFrames(10);
    tapIcon(9);
    advanceFrames(kFlightFrames * 2);
    EXPECT_TRUE(shows(node(slot(0)), kTiered + "cake/cake0/cake0.png")) << pictureOf(slot(0));
    EXPECT_EQ(timesPlayed(kLandingSound), 1);
}

TEST_F(CakeDecLayerTest, ResetIsIgnoredBeforeTheStandLandsAndWithinThreeTenthsOfASecondOfAnotherRelease)
{
    showScene();
    // The reset button slides in over 1.1 s, the stand lands at 1.25 s.
    advanceFrames(68);
    const Vec2 reset = stage.centerOf("btn_reset");
    stage.tap(reset);
    advanceFrames(60);
    EXPECT_FALSE(transitionRunning());
    EXPECT_EQ(layerOnScreen<CakeDecLayer>(), scene);

    // A tab's release counts as a button release too.
    stage.tap(piece(0));
    advanceSeconds(kBarOpenSeconds);
    stage.tap("cake");
    stage.tap("btn_reset");
    advanceFrames(30);
    EXPECT_FALSE(transitionRunning());

    stage.tap("btn_reset");
    advanceFrames(1);
    auto* fade = dynamic_cast<stage::TransitionFade*>(stage.director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), stage::Color3B::WHITE);
    stage.tap(reset);  // the layout ignores its buttons now
    advanceFrames(1);
    EXPECT_EQ(stage.director().getRunningScene(), fade);
    advanceSeconds(0.8);
    EXPECT_FALSE(transitionRunning());
    EXPECT_NE(layerOnScreen<ChooseCakeLayer>(), nullptr);
}

TEST_F(CakeDecLayerTest, TappingTheChosenTabAgainClosesTheBarAndAnotherTabRebuildsTheList)
{
    showLandedScene();
    buildAllTiers();
    tapTab("toppers");
    EXPECT_TRUE(tab("toppers")->isSelected());
    EXPECT_NEAR(node("icon_bg")->getPositionY(), 64, 0.01f);
    EXPECT_EQ(listedIcons(), fullPaths(CakeIconList::iconPaths("toppers", kTiered + "icon/")));
    const int opened = timesPlayed(kBarSound);

    tapTab("toppers");
    EXPECT_FALSE(tab("toppers")->isSelected());
    EXPECT_NEAR(node("icon_bg")->getPositionY(), hiddenBarY(), 0.01f);
    EXPECT_EQ(timesPlayed(kBarSound), opened);

    tapTab("cream");
    EXPECT_TRUE(tab("cream")->isSelected());
    EXPECT_NEAR(node("icon_bg")->getPositionY(), 64, 0.01f);
    EXPECT_EQ(listedIcons(), fullPaths(CakeIconList::iconPaths("cream")));
    EXPECT_EQ(timesPlayed(kBarSound), opened + 1);
    // The icons came in from the left and rest at the start of the list.
    EXPECT_NEAR(iconList()->getInnerContainerPosition().x, 0, 0.01f);
}

TEST_F(CakeDecLayerTest, TheIconsWaitLeftOfTheListWhileTheBarComesIn)
{
    showLandedScene();
    stage.tap(piece(0));
    advanceFrames(4);
    EXPECT_TRUE(node("icon_bg")->isVisible());
    EXPECT_NEAR(iconList()->getInnerContainerPosition().x, -CakeIconList::kIconSlide, 0.01f);
    // "show_icon" lasts 24 frames, then the icons slide back over 0.6 s.
    advanceFrames(24 + 36);
    EXPECT_NEAR(iconList()->getInnerContainerPosition().x, 0, 0.01f);
    for (const auto& cell : iconList()->getItems())
        EXPECT_NE(cell->getNumberOfRunningActions(), 0u) << "every cell pulses";
}

}  // namespace
