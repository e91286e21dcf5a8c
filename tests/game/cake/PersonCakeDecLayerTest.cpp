// The figure cake on the frame clock with its real layout: the entrance, the two arrangements a
// figure makes (standing: three tabs spread, no base cake; on the base cake: five tabs at home),
// toppers at random places of their area and dragged only inside "move_limit", cream pieces and
// spread cream, which choices show "btn_next", the removal icons, the photograph of the stand
// as shown, one finish for two taps, a failed save leaving no partial file, and the reset.

#include "FigureCakeStage.h"

#include "ChooseCakeLayer.h"
#include "MoveAddNode.h"
#include "particleLayer.h"

#include "io/Image.h"
#include "particles/ParticleSystem.h"
#include "scene/TransitionFade.h"

#include <cmath>
#include <filesystem>

using stage::Node;
using stage::Vec2;

namespace {

// The default tolerance takes up rounding in the conversions between node spaces; `what` names the
// failing piece, as many calls sit in loops.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Looks at direct children only, so a sparkle deeper in the tree is not found.
bool hasParticleChild(Node* node)
{
    for (Node* child : node->getChildren())
        if (dynamic_cast<stage::ParticleSystem*>(child))
            return true;
    return false;
}

// The order carries meaning: the index of a tab here is also its index in kSpreadTabShares and in
// homes, and the first three are the ones that stay for a standing figure.
const std::vector<std::string> kTabs{"cake-topping", "toppers", "tray", "cake", "cream"};
// These are cell numbers in an icon list, not picture numbers. Cell 0 is the removal icon, so cell
// k shows picture k - 1: figure 8 is cake-topping7.png and cream 10 is cream9.png.
constexpr unsigned long kStandingFigure = 1;
constexpr unsigned long kSeatedFigure = 8;
constexpr unsigned long kCreamPiece = 10;
constexpr unsigned long kSpreadCream = 1;

class PersonCakeDecLayerTest : public FigureCakeStage {
protected:
    // The x is a share of the board's width and the y is the tab's home height, so homes has to be
    // filled before the call; with an empty list, at() throws.
    Vec2 spreadPlace(size_t tab) const
    {
        return {node("dec_board0")->getContentSize().width * PersonCakeDecLayer::kSpreadTabShares[tab], homes.at(tab).y};
    }
    // Appends in the order of kTabs, so that homes[i] belongs to kTabs[i]. It is meant to run once
    // a test, as a second call would only add entries behind the first five.
    void recordHomes()
    {
        for (const std::string& tab : kTabs)
            homes.push_back(node(tab)->getPosition());
    }
    std::vector<bool> visibleTabs() const
    {
        std::vector<bool> visible;
        for (const std::string& tab : kTabs)
            visible.push_back(node(tab)->isVisible());
        return visible;
    }
    // The figure on the base cake, so that every tab is there.
    void seatFigure()
    {
        // choose returns one frame after the landing. The 20 frames after it cover the 0.1 s fade
        // and the 0.3 s until the tabs are in place, so the tray, cake and cream tabs can be
        // tapped next.
        choose("cake-topping", kSeatedFigure);
        stage.step(20);
    }
    // A finger drags the piece from its centre through `points`.
    void drag(Node* piece, const std::vector<Vec2>& points)
    {
        // The touch has to begin on the piece for it to be picked up, so its own world position
        // goes in front. The given points are in world space too.
        std::vector<Vec2> path{worldOf(piece)};
        path.insert(path.end(), points.begin(), points.end());
        stroke(path);
    }
    // A world point of the stand's space.
    Vec2 onStand(Vec2 point) const { return stand()->convertToWorldSpace(point); }

    std::vector<Vec2> homes;
};

// The checks follow one count of frames: the tabs at 18 and 36, all three settled at 72, the tray
// down at 75. Steps between them are written as differences from the frame reached last.
TEST_F(PersonCakeDecLayerTest, TheFirstThreeTabsJumpInSpreadAndTheTrayFliesIn)
{
    // The layout's places, from a second copy of the layout.
    PersonCakeDecLayer* fresh = PersonCakeDecLayer::create();
    for (const std::string& tab : kTabs)
        homes.push_back(fresh->findNodeByName(tab)->getPosition());
    const Vec2 trayPlace = fresh->findNodeByName("tray_big")->getPosition();

    EXPECT_EQ(audio.backend().musicPath(), PersonCakeDecLayer::kMusic);
    EXPECT_FALSE(node("finger")->isVisible()) << "no prompt at the entrance";
    EXPECT_FALSE(node("btn_next")->isVisible());
    EXPECT_FALSE(node("icon_bg")->isVisible());
    EXPECT_FALSE(node("cake_in")->isVisible());
    EXPECT_TRUE(node("tray_big")->isVisible());
    // It curves in from beyond the lower-right corner of its stand.
    EXPECT_GT(node("tray_big")->convertToWorldSpace({0, 0}).x, 640) << "the tray starts off screen";
    EXPECT_FALSE(figure()->isVisible());
    expectNear(figure()->getPosition(), PersonCakeDecLayer::kStandingFigurePlace, "the figure's first place");

    int frame = 0;
    for (size_t tab = 1; tab < 3; ++tab) {
        const int start = 18 * static_cast<int>(tab);
        // For the second tab this is 18 - 1 - 0 = 17 frames, for the third 36 - 1 - 18 = 17, and
        // each time one more frame makes the tab appear.
        stage.step(start - 1 - frame);
        EXPECT_FALSE(node(kTabs[tab])->isVisible()) << kTabs[tab];
        stage.step();
        EXPECT_TRUE(node(kTabs[tab])->isVisible()) << kTabs[tab];
        // On its first visible frame the tab is still 200 points under its spread place, which
        // shows that the jump has only begun.
        expectNear(node(kTabs[tab])->getPosition(), spreadPlace(tab) - Vec2{0, 200}, kTabs[tab] + " starts below");
        frame = start;
    }
    // frame is 36 after the loop, so this steps 36 more, the time the third tab's jump is given to
    // end.
    stage.step(36 + 36 - frame);
    for (size_t tab = 0; tab < 3; ++tab)
        expectNear(node(kTabs[tab])->getPosition(), spreadPlace(tab), kTabs[tab] + " spread");
    EXPECT_EQ(visibleTabs(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(timesPlayed("sound/general/ingredients_fly_in.mp3"), 4);
    // Three more frames reach frame 75, which is 1.25 s.
    stage.step(75 - 72);
    expectNear(node("tray_big")->getPosition(), trayPlace, "the tray at its place");
    EXPECT_TRUE(node("btn_reset")->isVisible());
}

// `figure` is the cell to tap, `place` where the figure must stand in the stand's space, and
// `onBaseCake` decides both the base cake and the set of tabs expected.
struct ArrangementCase {
    const char* name;
    unsigned long figure;
    Vec2 place;
    bool onBaseCake;
};

void PrintTo(const ArrangementCase& arrangement, std::ostream* out) { *out << arrangement.name; }

class PersonCakeArrangementTest : public PersonCakeDecLayerTest,
                                  public testing::WithParamInterface<ArrangementCase> {};

TEST_P(PersonCakeArrangementTest, TheFigureDecidesTheBaseCakeAndTheTabs)
{
    const ArrangementCase& arrangement = GetParam();
    // Has to come before the spread and home places are compared, since both are worked out from
    // homes.
    recordHomes();
    stage.step(kEntranceFrames);
    openTab("cake-topping");
    const std::string picture =
        PersonCakeDecLayer::kFigureFolder + "cake-topping" + std::to_string(arrangement.figure - 1) + ".png";
    // tapIcon is used and not choose, because choose would wait until the flight is over and the
    // flying sprite could not be looked at.
    tapIcon(arrangement.figure);
    stage::Sprite* flying = nullptr;
    // The flying copy is a child of "root", while the figure that stays belongs to the stand, so
    // the picture's name is enough to tell the copy from other children here.
    for (Node* child : layer->findNodeByName("root")->getChildren())
        if (resourceOf(child) == picture)
            flying = dynamic_cast<stage::Sprite*>(child);
    ASSERT_NE(flying, nullptr);
    EXPECT_FLOAT_EQ(flying->getScale(), 0.25f) << "a figure starts smaller than other decorations";

    stage.step(kFlightFrames);
    EXPECT_FALSE(flying->isVisible());
    stage::Sprite* shown = figure();
    EXPECT_EQ(shown->getResourceName(), picture);
    EXPECT_TRUE(shown->isVisible());
    // The figure is switched to visible at the landing but still fully transparent; the fade that
    // follows brings it out.
    EXPECT_EQ(shown->getOpacity(), 0);
    expectNear(shown->getPosition(), arrangement.place, "the figure's place");
    EXPECT_FALSE(hasParticleChild(shown));
    // Taken after the landing and before the sparkle, so that only the sound of the sparkle is
    // counted below.
    const int doneBefore = timesPlayed(kDoneSound);

    stage.step(6);
    EXPECT_EQ(shown->getOpacity(), 255) << "faded in over 0.1 s";
    // The cake counts as shown only when it is both visible and opaque. For a standing figure
    // either being hidden or being transparent is accepted.
    EXPECT_EQ(node("cake_in")->isVisible() && node("cake_in")->getOpacity() == 255, arrangement.onBaseCake);
    // With the 6 frames of the fade this makes 18, or 0.3 s after the landing.
    stage.step(12);
    // Five homes are checked for a figure on the base cake but only three spread places for a
    // standing one, whose last two tabs are hidden and have no place to compare.
    for (size_t tab = 0; tab < kTabs.size(); ++tab) {
        if (arrangement.onBaseCake)
            expectNear(node(kTabs[tab])->getPosition(), homes[tab], kTabs[tab] + " at home");
        else if (tab < 3)
            expectNear(node(kTabs[tab])->getPosition(), spreadPlace(tab), kTabs[tab] + " spread");
    }
    const std::vector<bool> tabsShown =
        arrangement.onBaseCake ? std::vector<bool>(5, true) : std::vector<bool>{true, true, true, false, false};
    EXPECT_EQ(visibleTabs(), tabsShown);
    EXPECT_TRUE(hasParticleChild(shown)) << "the sparkle 0.3 s after the landing";
    EXPECT_EQ(timesPlayed(kDoneSound), doneBefore + 1);
    EXPECT_TRUE(node("btn_next")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Figures, PersonCakeArrangementTest,
    testing::Values(ArrangementCase{"Standing", kStandingFigure, PersonCakeDecLayer::kStandingFigurePlace, false},
                    ArrangementCase{"OnTheBaseCake", kSeatedFigure, PersonCakeDecLayer::kSeatedFigurePlace, true}),
    [](const testing::TestParamInfo<ArrangementCase>& info) { return info.param.name; });

// Sets up a base cake with a cream piece and a spread layer first, then changes the figure, so
// that what is hidden can be told from what is kept.
TEST_F(PersonCakeDecLayerTest, AStandingFigureAfterASeatedOneHidesTheCakeTabsAndSpreadCreamButKeepsThePieces)
{
    recordHomes();
    stage.step(kEntranceFrames);
    seatFigure();
    choose("cream", kCreamPiece);
    choose("cream", kSpreadCream);
    std::vector<MoveAddNode*> strokes;
    for (Node* child : stand()->getChildren())
        if (auto* strokeLayer = dynamic_cast<MoveAddNode*>(child))
            strokes.push_back(strokeLayer);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_TRUE(strokes[0]->isVisible());
    // The layer must be switched on before the change; otherwise finding it off afterwards would
    // prove nothing.
    EXPECT_NE(strokes[0]->getEnabel(), 0);

    choose("cake-topping", kStandingFigure);
    stage.step(20);
    EXPECT_EQ(visibleTabs(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(strokes[0]->isVisible());
    EXPECT_EQ(strokes[0]->getEnabel(), 0);
    EXPECT_EQ(node("cake_in")->getOpacity(), 0);
    // The base cake does not only fade out, its picture goes back to the default as well.
    EXPECT_EQ(resourceOf(node("cake_in")), PersonCakeDecLayer::kDefaultCake);
    ASSERT_EQ(standChildren(PersonCakeDecLayer::kCreamName).size(), 1u);
    EXPECT_TRUE(standChildren(PersonCakeDecLayer::kCreamName)[0]->isVisible());
}

// Two ways are used: three taps with known seeds check the exact place, then 60 direct calls check
// the borders and the spread.
TEST_F(PersonCakeDecLayerTest, ToppersLandAtRandomWholePointsOfTheirArea)
{
    stage.step(kEntranceFrames);
    openTab("toppers");
    // Through the finger, with the random source seeded just before the tap counts.
    for (uint64_t seed : {1u, 2u, 3u}) {
        stage::srand(seed);
        // Draws the same two numbers the layer will draw after the same seed, x first and then y.
        // Swapping the two lines would expect the wrong place.
        const int x = stage::rand() % 100;
        const int y = stage::rand() % 500;
        const size_t before = standChildren(PersonCakeDecLayer::kTopperName).size();
        // The seed is set again while the finger is down, so random numbers used up by the frames
        // before cannot shift the result. Seed 2 taps cell 3, which shows toppers2.png.
        tapIcon(1 + seed, [seed] { stage::srand(seed); });
        stage.step(kFlightFrames + 1);
        const std::vector<Node*> toppers = standChildren(PersonCakeDecLayer::kTopperName);
        ASSERT_EQ(toppers.size(), before + 1);
        Node* topper = toppers.back();
        // x runs from 0 to 99 and y from 0 to 499, so the places run from (145, 90) to (244, 589).
        expectNear(topper->getPosition(), {145.0f + x, 90.0f + y}, "seed " + std::to_string(seed));
        EXPECT_FLOAT_EQ(topper->getScale(), 0.8f);
        EXPECT_EQ(resourceOf(topper),
                  PersonCakeDecLayer::kPictureFolder + "toppers/toppers" + std::to_string(seed) + ".png");
        EXPECT_TRUE(hasParticleChild(topper));
    }
    // Many more, straight through the item callback: all inside (145, 90)..(244, 589), spread over it.
    Nimbo::MyScollView* list = iconList();
    for (int i = 0; i < 60; ++i)
        layer->clickItemEvent(list->getItems()[1].get(), 1, list);
    stage.step(kFlightFrames + 1);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Node* topper : standChildren(PersonCakeDecLayer::kTopperName)) {
        const Vec2 at = topper->getPosition();
        // A value equal to its floor has no fraction, so this proves whole points.
        EXPECT_EQ(at.x, std::floor(at.x));
        EXPECT_EQ(at.y, std::floor(at.y));
        minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
        minY = std::min(minY, at.y), maxY = std::max(maxY, at.y);
    }
    EXPECT_GE(minX, 145);
    EXPECT_LE(maxX, 244);
    EXPECT_GE(minY, 90);
    EXPECT_LE(maxY, 589);
    // The widest possible spans are 99 and 499. Asking for more than 60 and 300 leaves room for
    // chance, yet fails if the toppers gather in one spot.
    EXPECT_GT(maxX - minX, 60);
    EXPECT_GT(maxY - minY, 300);
}

// One topper is dragged three times: while toppers are the latest choice, after a tray, and after
// a second topper.
TEST_F(PersonCakeDecLayerTest, ToppersAreDraggedOnlyInsideTheMoveLimitAndOnlyWhileToppersAreTheLatestChoice)
{
    stage.step(kEntranceFrames);
    choose("toppers", 1);
    // Out of the way of the tabs, which lie over the bottom of the stand.
    Node* first = standChildren(PersonCakeDecLayer::kTopperName).at(0);
    first->setPosition({200, 400});
    Node* limit = node("move_limit");
    const Vec2 corner = limit->convertToWorldSpace({0, 0});
    const Vec2 inside = corner + Vec2{40, 60};
    // 30 points left of the area's corner, at the same height as the inside point, so only the x
    // is out of range.
    const Vec2 outside = corner + Vec2{-30, 60};
    // The first two points are inside and are followed. The last is refused, so the topper stays
    // where the point before had put it.
    drag(first, {inside + Vec2{20, 0}, inside, outside});
    expectNear(worldOf(first), inside, "stops at the last point inside");

    // Any other placing choice freezes it.
    choose("tray", 1);
    const Vec2 frozen = worldOf(first);
    drag(first, {frozen + Vec2{10, 10}, frozen + Vec2{30, 30}});
    expectNear(worldOf(first), frozen, "frozen after a tray");

    // Another topper makes every topper draggable again.
    choose("toppers", 2);
    // The second topper landed at a random place and could lie over the first, so it is moved away
    // before the finger goes down there.
    standChildren(PersonCakeDecLayer::kTopperName).at(1)->setPosition({200, 650});
    drag(first, {frozen + Vec2{10, 10}, frozen + Vec2{30, 30}});
    expectNear(worldOf(first), frozen + Vec2{30, 30}, "draggable after another topper");
}

// Two pieces are placed one after the other, and the first is dragged both before and after the
// second arrives.
TEST_F(PersonCakeDecLayerTest, ACreamPieceLandsOnItsPlaceAndOnlyTheNewestCanBeDraggedAboutTheStand)
{
    stage.step(kEntranceFrames);
    // The cream tab is shown only with a figure on the base cake.
    seatFigure();
    choose("cream", kCreamPiece);
    Node* first = standChildren(PersonCakeDecLayer::kCreamName).at(0);
    expectNear(first->getPosition(), PersonCakeDecLayer::kCreamPlace, "the cream place");
    EXPECT_EQ(resourceOf(first), PersonCakeDecLayer::kPictureFolder + "cream/cream9.png");
    EXPECT_TRUE(hasParticleChild(first));
    const Vec2 target = onStand({120, 600});
    drag(first, {onStand({200, 400}), target});
    expectNear(worldOf(first), target, "dragged within the stand");
    // x = -40 lies left of the stand's edge, so the move is refused and the piece stays at target.
    drag(first, {onStand({-40, 600})});
    expectNear(worldOf(first), target, "not off the stand");

    choose("cream", 12);
    Node* second = standChildren(PersonCakeDecLayer::kCreamName).at(1);
    // The finger starts on the first piece, which was moved to target earlier, away from the place
    // where the second one landed.
    drag(first, {target + Vec2{10, 10}, target + Vec2{30, 0}});
    expectNear(worldOf(first), target, "the earlier piece is frozen");
    drag(second, {onStand({200, 300}), onStand({220, 320})});
    expectNear(worldOf(second), onStand({220, 320}), "the newest one moves");
}

// The stroke leaves the area and comes back, to show that leaving it only pauses the dabs and does
// not end the stroke.
TEST_F(PersonCakeDecLayerTest, SpreadCreamSticksOnlyInsideItsAreaWithOneDabAPoint)
{
    stage.step(kEntranceFrames);
    seatFigure();
    openTab("cream");
    // Only the tap, without waiting for the flight, as the finger's starting point has to be read
    // before it moves.
    tapIcon(kSpreadCream);
    Node* finger = node("finger");
    expectNear(worldOf(finger), worldOf(node("cake_in")), "the finger starts on the base cake");
    stage.step();
    EXPECT_TRUE(finger->isVisible()) << "the finger shows the stroke";
    stage.step(kFlightFrames);
    MoveAddNode* strokeLayer = nullptr;
    for (Node* child : stand()->getChildren())
        if (auto* found = dynamic_cast<MoveAddNode*>(child))
            strokeLayer = found;
    ASSERT_NE(strokeLayer, nullptr);
    // The layer is as large as the stand, so a stroke can be followed over all of it and the
    // narrower area is what limits the dabs.
    EXPECT_EQ(strokeLayer->getContentSize(), stand()->getContentSize());

    // In along the bottom, out above the area, back in lower down.
    std::vector<Vec2> path;
    // 18 points from x = 40 to 380 at a height of 220; the next loop climbs at x = 380 to 520, and
    // the last comes down at x = 200 from 520 to 200.
    for (float x = 40; x <= 380; x += 20)
        path.push_back(onStand({x, 220}));
    for (float y = 240; y <= 520; y += 20)
        path.push_back(onStand({380, y}));
    for (float y = 520; y >= 200; y -= 20)
        path.push_back(onStand({200, y}));
    stroke(path);
    EXPECT_FALSE(finger->isVisible()) << "the prompt stops when the finger moves";

    int reEntered = 0;
    ASSERT_FALSE(strokeLayer->getChildren().empty());
    for (Node* dab : strokeLayer->getChildren()) {
        // Children that do not show the cream0.png picture are no dabs and are passed over.
        if (!dynamic_cast<stage::Sprite*>(dab) || resourceOf(dab) != PersonCakeDecLayer::kPictureFolder + "cream/cream0.png")
            continue;
        EXPECT_TRUE(PersonCakeDecLayer::kSpreadArea.containsPoint(dab->getPosition()))
            << dab->getPosition().x << ", " << dab->getPosition().y;
        // Dabs in the column x = 200 belong to the way back down. The bottom row crosses that
        // column once, at (200, 220), so the count has to be above what this crossing alone would
        // give.
        if (std::fabs(dab->getPosition().x - 200) < 1)
            ++reEntered;
    }
    EXPECT_GT(reEntered, 3) << "dabs again once the stroke is back in the area";
}

struct ChoiceCase {
    const char* name;
    const char* tab;
    unsigned long k;
    bool showsNext;
};

void PrintTo(const ChoiceCase& choice, std::ostream* out) { *out << choice.name; }

class PersonCakeChoiceTest : public PersonCakeDecLayerTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(PersonCakeChoiceTest, EveryIconTapPlaysTheSelectSoundAndEveryPlacingChoiceButACreamPieceShowsNext)
{
    const ChoiceCase& choice = GetParam();
    stage.step(kEntranceFrames);
    seatFigure();
    // Seating the figure has already brought the button out, so it is hidden again and only the
    // choice under test can show it.
    node("btn_next")->setVisible(false);
    const int selects = timesPlayed(kSelectSound);
    choose(choice.tab, choice.k);
    EXPECT_EQ(timesPlayed(kSelectSound), selects + 1);
    EXPECT_EQ(node("btn_next")->isVisible(), choice.showsNext);
}

// Cell 0 stands for a removal, which like a cream piece must leave the button hidden.
INSTANTIATE_TEST_SUITE_P(Choices, PersonCakeChoiceTest,
                         testing::Values(ChoiceCase{"Figure", "cake-topping", 3, true},
                                         ChoiceCase{"Topper", "toppers", 4, true},
                                         ChoiceCase{"Tray", "tray", 5, true},
                                         ChoiceCase{"BaseCake", "cake", 6, true},
                                         ChoiceCase{"SpreadCream", "cream", kSpreadCream, true},
                                         ChoiceCase{"CreamPiece", "cream", 35, false},
                                         ChoiceCase{"RemoveToppers", "toppers", 0, false}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// One of everything is placed first. Then each removal is checked for what it does: cream is taken
// out of the stand, toppers and the figure are only hidden, tray and cake go back to their default
// picture.
TEST_F(PersonCakeDecLayerTest, TheRemovalIconsTakeEachCategoryBack)
{
    stage.step(kEntranceFrames);
    seatFigure();
    choose("toppers", 1);
    choose("tray", 3);
    choose("cake", 2);
    choose("cream", kCreamPiece);
    choose("cream", kSpreadCream);
    stroke({onStand({60, 220}), onStand({120, 220}), onStand({180, 220})});
    // Cell 3 shows tray2.png and, below, cell 2 shows cake1.png, as cell 0 is the removal icon.
    EXPECT_EQ(resourceOf(node("tray_big")), PersonCakeDecLayer::kPictureFolder + "tray/tray2.png");
    EXPECT_EQ(resourceOf(node("cake_in")), PersonCakeDecLayer::kPictureFolder + "cake/cake1.png");
    auto strokeLayers = [this] {
        int count = 0;
        for (Node* child : stand()->getChildren())
            count += dynamic_cast<MoveAddNode*>(child) != nullptr;
        return count;
    };
    ASSERT_EQ(strokeLayers(), 1);

    // Cream goes for good.
    choose("cream", 0);
    EXPECT_EQ(strokeLayers(), 0);
    // Empty means that the pieces have left the stand, not merely that they are hidden.
    EXPECT_TRUE(standChildren(PersonCakeDecLayer::kCreamName).empty());

    // The base cake goes back to plain and hides the cream pieces.
    choose("cream", kCreamPiece);
    choose("cake", 0);
    EXPECT_EQ(resourceOf(node("cake_in")), PersonCakeDecLayer::kDefaultCake);
    ASSERT_EQ(standChildren(PersonCakeDecLayer::kCreamName).size(), 1u);
    // Here the piece is still a child of the stand but no longer visible, unlike after the removal
    // icon of the cream.
    EXPECT_FALSE(standChildren(PersonCakeDecLayer::kCreamName)[0]->isVisible());

    choose("tray", 0);
    EXPECT_EQ(resourceOf(node("tray_big")), PersonCakeDecLayer::kDefaultTray);

    choose("toppers", 0);
    // at(0) would throw if the topper had been taken out, so this also shows that it is kept and
    // only hidden.
    EXPECT_FALSE(standChildren(PersonCakeDecLayer::kTopperName).at(0)->isVisible());
    EXPECT_TRUE(figure()->isVisible());

    // The figure's removal hides the figure and every topper.
    choose("toppers", 2);
    choose("cake-topping", 0);
    EXPECT_FALSE(figure()->isVisible());
    // Covers the topper hidden before as well as the one just added.
    for (Node* topper : standChildren(PersonCakeDecLayer::kTopperName))
        EXPECT_FALSE(topper->isVisible());
}

class PersonCakeFinishTest : public PersonCakeDecLayerTest {
protected:
    // A decorated cake, settled, with "btn_next" showing.
    void decorate()
    {
        stage.step(kEntranceFrames);
        seatFigure();
        choose("tray", 3);
        choose("toppers", 5);
        // The sparkles are over.
        stage.step(150);
        // A failed ASSERT leaves only this helper, so the calling test would still go on.
        ASSERT_TRUE(node("btn_next")->isVisible());
    }
    // Each accepted finish adds one particleLayer to the scene's layer, so a count of 1 after two
    // taps means the second was ignored.
    int overlays() const
    {
        int count = 0;
        for (Node* child : layer->getChildren())
            count += dynamic_cast<particleLayer*>(child) != nullptr;
        return count;
    }
    std::vector<std::string> writableFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(writable()))
            names.push_back(entry.path().filename().string());
        // The order of a directory_iterator is unspecified, so the names are sorted to make the
        // comparison stable. Only the top level is listed.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Compares the saved picture pixel by pixel with the screen read before the tap, then follows the
// closing animation up to the frame the step counts as done.
TEST_F(PersonCakeFinishTest, NextPhotographsTheStandAsShownTrayIncludedAndLeavesOnce)
{
    auto& logic = *SingleInstance<GameLogic>::getInstance();
    logic.initStepNames({"ChooseCakeLayer", "ChooseFlowerLayer"});
    logic.setCurrentStep("ChooseCakeLayer");
    decorate();
    // Has to be read before the tap, because the button's squash, the overlay and the slide away
    // all change the screen.
    const std::vector<uint8_t> screen = stage.readPixels();
    // What lies over the stand on the screen but is not part of it.
    std::vector<stage::Rect> covered;
    for (const char* over : {"btn_next", "btn_reset", "dec_board0", "icon_bg"}) {
        Node* cover = node(over);
        const Vec2 low = cover->convertToWorldSpace({0, 0});
        const Vec2 high = cover->convertToWorldSpace({cover->getContentSize().width, cover->getContentSize().height});
        // A margin for a button's squash.
        covered.emplace_back(low - Vec2{8, 8}, stage::Size(high.x - low.x + 16, high.y - low.y + 16));
    }
    const Vec2 corner = stand()->convertToWorldSpace({0, 0});
    // A point of the tray's rim, below the base cake.
    Node* trayNode = node("tray_big");
    // A point in the middle of the tray at 15 % of its height, brought into the stand's space,
    // which is also the space of the picture.
    const Vec2 trayOnStand = stand()->convertToNodeSpace(
        trayNode->convertToWorldSpace({trayNode->getContentSize().width / 2, trayNode->getContentSize().height * 0.15f}));
    // If the point were not under the base cake's lower edge, an opaque pixel there could come
    // from the cake and say nothing about the tray.
    ASSERT_LT(trayOnStand.y, stand()->convertToNodeSpace(node("cake_in")->convertToWorldSpace({0, 0})).y);

    stage.tap("btn_next");
    stage.tap(stage.centerOf("btn_next"));
    EXPECT_EQ(overlays(), 1) << "the second tap starts nothing";

    std::optional<stage::Image> picture = stage::Image::load(writable() + "personCake.png");
    ASSERT_TRUE(picture.has_value());
    const stage::Size size = stand()->getContentSize();
    EXPECT_EQ(picture->width(), static_cast<int>(size.width));
    EXPECT_EQ(picture->height(), static_cast<int>(size.height));
    // The picture's rows count from the top and the stand's y from the bottom, so y is turned
    // over: with a height of 800, y = 30 is row 769.
    const uint8_t* tray = picture->pixelAt(static_cast<int>(trayOnStand.x),
                                           picture->height() - 1 - static_cast<int>(trayOnStand.y));
    EXPECT_EQ(tray[3], 255) << "the tray is in the picture";
    int compared = 0, differing = 0;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            const uint8_t* shot = picture->pixelAt(x, y);
            // The half points aim at the middle of a pixel. With a height of 800, row 0 lies 799.5
            // above the stand's corner.
            const Vec2 world = corner + Vec2{x + 0.5f, picture->height() - y - 0.5f};
            // Pixels that are not fully opaque are left out, since on the screen the background
            // shows through them, and so are those under the buttons and the boards.
            if (shot[3] != 255 ||
                std::any_of(covered.begin(), covered.end(), [&](const stage::Rect& r) { return r.containsPoint(world); }))
                continue;
            // The screen is 640 x 960 with 4 bytes a pixel and its top row first. The world point
            // (100.5, 0.5) gives row 959 and column 100, so byte (959 * 640 + 100) * 4 = 2455440.
            // The pixels compared must lie inside the frame.
            const uint8_t* seen = &screen[(static_cast<size_t>(959 - static_cast<int>(world.y)) * 640 +
                                           static_cast<size_t>(world.x)) * 4];
            ++compared;
            // A difference of up to 2 levels a channel is allowed for rounding in blending. The
            // bytes are widened to int before the subtraction, so it cannot wrap.
            differing += std::abs(shot[0] - seen[0]) > 2 || std::abs(shot[1] - seen[1]) > 2 ||
                         std::abs(shot[2] - seen[2]) > 2;
        }
    // Without a least number of compared pixels, an empty or wholly covered picture would pass
    // with no differences.
    EXPECT_GT(compared, 20000);
    EXPECT_EQ(differing, 0) << "of " << compared << " opaque pixels";

    // Everything slides away; 3.3 s later the step is done.
    stage.step(49);
    // The buttons are taken out of the tree, not just hidden, so the search by name finds nothing.
    EXPECT_EQ(node("btn_next"), nullptr);
    EXPECT_EQ(node("btn_reset"), nullptr);
    // The board's upper edge is at or below the bottom of the screen, so nothing of it can be
    // seen.
    EXPECT_LT(node("dec_board0")->convertToWorldSpace({0, node("dec_board0")->getContentSize().height}).y, 0.01f);
    // 3 frames of the second tap and 49 so far.
    stage.step(197 - 52);
    // This is frame 197 after the first tap, one short of 3.3 s * 60 = 198, so the step must not
    // be stored yet.
    EXPECT_EQ(stage::UserDefault::getInstance().getBoolForKey("ChooseCakeLayer", false), false);
    stage.step();
    EXPECT_TRUE(stage::UserDefault::getInstance().getBoolForKey("ChooseCakeLayer", false));
    EXPECT_EQ(logic.getWillUnlockStep(), "ChooseFlowerLayer");
}

// The target's name is taken by a folder with something in it, which a file cannot take the place
// of. A leftover temporary file would show as a second name in the list.
TEST_F(PersonCakeFinishTest, AFailedSaveLeavesNoPartialFileAndTheStepStillEnds)
{
    decorate();
    // A folder where the picture should go: the save cannot replace it.
    std::filesystem::create_directories(writable() + "personCake.png/keep");
    stage.tap("btn_next");
    EXPECT_EQ(writableFiles(), std::vector<std::string>{"personCake.png"});
    EXPECT_TRUE(std::filesystem::is_directory(writable() + "personCake.png/keep"));
    EXPECT_EQ(overlays(), 1);
    // 200 frames go past the 198 after which the step ends, so the folder is checked again once
    // the finish has run through.
    stage.step(200);
    EXPECT_EQ(writableFiles(), std::vector<std::string>{"personCake.png"});
}

TEST_F(PersonCakeDecLayerTest, ResetFadesThroughWhiteToANewCakeChooser)
{
    stage.step(kEntranceFrames);
    choose("cake-topping", kSeatedFigure);
    stage.tap("btn_reset");
    EXPECT_EQ(timesPlayed("sound/reset.mp3"), 1);
    stage.step();
    auto* fade = dynamic_cast<stage::TransitionFade*>(stage.director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
    // 0.8 s are 48 frames, after which the fade is over and the new chooser is the running scene
    // itself.
    stage.step(48);
    EXPECT_NE(childOf<ChooseCakeLayer>(stage.director().getRunningScene()), nullptr);
    // Still one, so the change of scene did not play the sound again.
    EXPECT_EQ(timesPlayed("sound/reset.mp3"), 1);
}

}  // namespace
