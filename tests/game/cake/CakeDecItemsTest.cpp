// The decorations of the tiered cake, chosen with real fingers from the icon list: preset cream
// pieces cycling through five places with one shared counter, one topper at a time on its
// anchor, the removal icon of every category, cream spread only inside its area with five copies
// a point, and what a tab or an icon switches on and off.

#include "CakeDecStage.h"

#include "list/MultiSprite.h"

#include "render/Renderer.h"
#include "scene/RenderTexture.h"

#include <functional>
#include <map>
#include <set>

using stage::Node;
using stage::Vec2;

namespace {

// Tier designs, plain tiers and toppers come from this folder; cream and trays come from kShared
// below.
const std::string kTiered = "PNG/Lumivale_CAKE/CAKE PNG/7/";
const std::string kShared = "PNG/Lumivale_CAKE/CAKE PNG/6/";
constexpr int kDecorationZ = 2;
// An index in the icon list, not a picture number. Index 0 is the removal icon, so index k carries
// picture k - 1: index 1 is cream0.png and index 10 is cream9.png.
constexpr size_t kSpreadCream = 1;  // cream 0 is spread with the finger

// The helpers look decorations up by child name on the stand. Removed or replaced decorations stay
// there hidden, so the tests check both how many exist and how many are visible.
class CakeDecItemsTest : public CakeDecStage {
protected:
    // The scene with its five tiers built and the tab of `category` open.
    void decorate(const std::string& category)
    {
        // The order matters: no tier piece listens before the stand has landed, and the decoration
        // tabs come in only after the fifth tier has its first design. Each helper also waits out
        // its own animation, so the icon bar is open when this returns.
        showLandedScene();
        buildAllTiers();
        tapTab(category);
    }
    std::vector<Node*> visibleOnStand(const std::string& name) const
    {
        std::vector<Node*> found;
        for (Node* child : onStand(name))
            if (child->isVisible())
                found.push_back(child);
        return found;
    }
    std::vector<Nimbo::MultiSprite*> creamPieces() const
    {
        std::vector<Nimbo::MultiSprite*> pieces;
        // A child of another type would come back as nullptr instead of being dropped, so the size
        // still counts every child of that name.
        for (Node* child : onStand("creamDec"))
            pieces.push_back(dynamic_cast<Nimbo::MultiSprite*>(child));
        return pieces;
    }
    std::vector<MoveAddNode*> strokeLayers() const
    {
        std::vector<MoveAddNode*> layers;
        for (Node* child : onStand("MoveAddNode"))
            layers.push_back(dynamic_cast<MoveAddNode*>(child));
        return layers;
    }
    // The cream area of the stand: at (110, 167), of the size of "move_limit".
    stage::Rect creamArea() const
    {
        // The size is read from the layout, so only the corner is fixed here. The rectangle is in
        // the stand's space, the one stroke() takes its points in.
        const stage::Size size = node("move_limit")->getContentSize();
        return {110, 167, size.width, size.height};
    }
};

// --- preset cream --------------------------------------------------------------------------------

struct PresetStep {
    // Index in the icon list, 0 being the removal icon.
    size_t k;
    Vec2 place;  // in the stand
    float scale;
};
// The name appears only in printed output. It holds spaces and a colon, which a GoogleTest test
// name may not, so the suite builds its suffix from the case index.
struct PresetCase {
    const char* name;
    std::vector<PresetStep> steps;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PresetCase;
// without it a failure would dump the raw bytes of the struct.
void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.name; }

class CakeDecPresetCreamTest : public CakeDecItemsTest, public testing::WithParamInterface<PresetCase> {};

TEST_P(CakeDecPresetCreamTest, EveryPresetPieceTakesTheNextOfFivePlacesWithItsScale)
{
    decorate("cream");
    // Counts preset pieces only, so it is both the expected number of pieces and the source of the
    // next place.
    size_t placed = 0;
    for (const PresetStep& step : GetParam().steps) {
        chooseIcon(step.k);
        // Skipped before the counter moves, so the place and scale of such a step are never read.
        // In the third case item 12 takes the first place, the spread choice takes none, and item
        // 14 gets the second place, (299, 359).
        if (step.k == kSpreadCream)
            continue;
        const size_t i = placed++;
        const std::vector<Nimbo::MultiSprite*> pieces = creamPieces();
        // Has to stop the test on a mismatch, because back() on an empty vector is undefined.
        ASSERT_EQ(pieces.size(), placed) << "after item " << step.k;
        Nimbo::MultiSprite* piece = pieces.back();
        ASSERT_NE(piece, nullptr);
        const std::string what = "piece " + std::to_string(i) + " (item " + std::to_string(step.k) + ")";
        EXPECT_NEAR(piece->getPositionX(), step.place.x, 0.01f) << what;
        EXPECT_NEAR(piece->getPositionY(), step.place.y, 0.01f) << what;
        EXPECT_FLOAT_EQ(piece->getScale(), step.scale) << what;
        EXPECT_EQ(piece->getLocalZOrder(), kDecorationZ) << what;
        EXPECT_TRUE(shows(piece, kShared + "cream/cream" + std::to_string(step.k - 1) + ".png")) << what;
        // The starting scales in the tables reach both limits: 1.0 on the first place and 0.5 on
        // the fifth.
        EXPECT_FLOAT_EQ(piece->getMaxScale(), 1.0f);
        EXPECT_FLOAT_EQ(piece->getMinScale(), 0.5f);
        // After a preset choice every piece can be moved.
        for (Nimbo::MultiSprite* each : pieces)
            EXPECT_TRUE(each->isEnable()) << what;
    }
    // A later piece on a taken place lies on top of the earlier one.
    const std::vector<Nimbo::MultiSprite*> pieces = creamPieces();
    // All pieces share one z order, checked above, so the order of arrival decides which is drawn
    // on top.
    EXPECT_TRUE(std::is_sorted(pieces.begin(), pieces.end(), [](Node* a, Node* b) {
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    }));
}

// The sixth piece wraps round to the first place. Position and scale depend on the item as well as
// the place: on the first place item 10 sits at y 272, item 12 at 244 and item 20 at 242. In the
// second case items 20, 26 and 35 are pieces 5, 6 and 7 and so take places 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CakeDecPresetCreamTest,
    testing::Values(PresetCase{"the same piece six times: places 0 to 4, then 0 again",
                               {{10, {299, 272}, 1.0f},
                                {10, {304, 367}, 0.9f},
                                {10, {304, 471}, 0.72f},
                                {10, {305, 570}, 0.63f},
                                {10, {313, 658}, 0.5f},
                                {10, {299, 272}, 1.0f}}},
                    PresetCase{"pieces of every kind share one counter",
                               {{10, {299, 272}, 1.0f},
                                {12, {302, 352}, 0.85f},
                                {14, {303, 466}, 0.77f},
                                {18, {305, 567}, 0.63f},
                                {23, {312, 661}, 0.5f},
                                {20, {299, 242}, 1.0f},
                                {26, {304, 361}, 0.9f},
                                {35, {305, 469}, 0.75f}}},
                    PresetCase{"spread cream between pieces does not count",
                               {{12, {299, 244}, 1.0f},
                                {kSpreadCream, {}, 0},
                                {14, {299, 359}, 0.88f}}}),
    [](const testing::TestParamInfo<PresetCase>& info) { return "case" + std::to_string(info.index); });

// --- toppers -------------------------------------------------------------------------------------

TEST_F(CakeDecItemsTest, OneTopperShowsAtATimeOnTheAnchorOfItsHeight)
{
    decorate("toppers");
    // List indices again: index 4 shows toppers3.png and belongs on the anchor "cake_topper_1".
    const std::set<size_t> tall{4, 7, 13, 15, 18, 20};
    const Vec2 low = node("cake_topper_0")->getPosition();
    const Vec2 high = node("cake_topper_1")->getPosition();
    // If the two anchors coincided, the position checks below would pass whichever one was used.
    ASSERT_NE(low, high);
    for (size_t k = 1; k <= 21; ++k) {
        chooseIcon(k);
        const std::vector<Node*> shown = visibleOnStand("cake_topper_dec");
        ASSERT_EQ(shown.size(), 1u) << "after topper " << k;
        const Vec2 anchor = tall.count(k) ? high : low;
        EXPECT_EQ(shown[0]->getPosition(), anchor) << "topper " << k;
        EXPECT_EQ(shown[0]->getLocalZOrder(), kDecorationZ);
        EXPECT_TRUE(shows(shown[0], kTiered + "toppers/toppers" + std::to_string(k - 1) + ".png")) << k;
        // The node "cake_topper" is never shown itself, yet it moves along to the anchor of the
        // chosen topper.
        EXPECT_FALSE(node("cake_topper")->isVisible());
        EXPECT_EQ(node("cake_topper")->getPosition(), anchor);
        EXPECT_EQ(onStand("cake_topper_dec").size(), k) << "earlier toppers are kept, hidden";
    }
}

// --- removal -------------------------------------------------------------------------------------

class CakeDecRemovalTest;
// The steps are functions taking the fixture because the table is built before any fixture exists.
// `place` runs with the category's tab open, `expectRemoved` after the removal icon has been
// tapped and waited for.
struct RemovalCase {
    // Also becomes the suffix of the test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* category;
    std::function<void(CakeDecRemovalTest&)> place;
    std::function<void(CakeDecRemovalTest&)> expectRemoved;
};
void PrintTo(const RemovalCase& c, std::ostream* out) { *out << c.category; }

// The lambdas of the table are not members and cannot reach protected helpers. A new case that
// needs another helper has to have it listed here.
class CakeDecRemovalTest : public CakeDecItemsTest, public testing::WithParamInterface<RemovalCase> {
public:
    // For the case tables.
    using CakeDecItemsTest::chooseIcon;
    using CakeDecItemsTest::creamPieces;
    using CakeDecItemsTest::node;
    using CakeDecItemsTest::onStand;
    using CakeDecItemsTest::shows;
    using CakeDecItemsTest::stroke;
    using CakeDecItemsTest::strokeLayers;
    using CakeDecItemsTest::visibleOnStand;
};

TEST_P(CakeDecRemovalTest, TheFirstIconRemovesTheCategorysDecorations)
{
    const RemovalCase& removal = GetParam();
    decorate(removal.category);
    removal.place(*this);
    tapIcon(0);
    // The same wait as in chooseIcon, long enough for a picture sent flying by the tap to have
    // landed.
    advanceFrames(kFlightFrames + 1);
    removal.expectRemoved(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Categories, CakeDecRemovalTest,
    testing::Values(
        RemovalCase{"toppers",
                    [](CakeDecRemovalTest& test) {
                        // Two toppers, so that one is already hidden by its successor and the
                        // other is still on show when the removal comes.
                        test.chooseIcon(2);
                        test.chooseIcon(4);
                    },
                    [](CakeDecRemovalTest& test) {
                        EXPECT_TRUE(test.visibleOnStand("cake_topper_dec").empty());
                        EXPECT_EQ(test.onStand("cake_topper_dec").size(), 2u);
                        EXPECT_FALSE(test.node("cake_topper")->isVisible());
                    }},
        RemovalCase{"tray",
                    [](CakeDecRemovalTest& test) {
                        test.chooseIcon(3);
                        // Proves the tray really changed first; otherwise the plain picture
                        // expected after the removal could have been there all along.
                        EXPECT_TRUE(test.shows(test.node("tray_big"), kShared + "tray/tray2.png"));
                    },
                    [](CakeDecRemovalTest& test) {
                        EXPECT_TRUE(test.shows(test.node("tray_big"), kShared + "tray.png"));
                    }},
        RemovalCase{"cream",
                    [](CakeDecRemovalTest& test) {
                        // The order matters. Choosing spread cream freezes the pieces and choosing
                        // a preset frees them again, so ending on item 12 leaves both movable.
                        // Only then does finding them frozen afterwards show the effect of the
                        // removal.
                        test.chooseIcon(10);
                        test.chooseIcon(kSpreadCream);
                        test.stroke({{200, 300}, {400, 300}});
                        test.chooseIcon(12);
                    },
                    [](CakeDecRemovalTest& test) {
                        EXPECT_TRUE(test.visibleOnStand("creamDec").empty());
                        EXPECT_TRUE(test.visibleOnStand("MoveAddNode").empty());
                        // Stops here on a wrong count, so the loop below cannot pass by having
                        // nothing to check.
                        ASSERT_EQ(test.creamPieces().size(), 2u);
                        for (Nimbo::MultiSprite* piece : test.creamPieces())
                            EXPECT_FALSE(piece->isEnable());
                        // A later spread choice starts a new layer, on show.
                        test.chooseIcon(kSpreadCream);
                        // The emptied layer is not used again: the old one stays hidden in front
                        // of the new one in the list.
                        ASSERT_EQ(test.strokeLayers().size(), 2u);
                        EXPECT_TRUE(test.strokeLayers().back()->isVisible());
                        EXPECT_FALSE(test.strokeLayers().front()->isVisible());
                    }}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.category); });

TEST_F(CakeDecItemsTest, RemovingATierDesignGivesTheTierItsPlainPictureBack)
{
    // decorate() does not fit here: once the fifth tier is designed, the cake tab with its tier
    // designs is gone. The test therefore stops at the second tier.
    showLandedScene();
    buildTier(0, 1);
    // The steps of buildTier(1, 5) with a short pause for the tap. The bar is still open from the
    // first tier, so it needs no opening time.
    stage.tap(piece(1));
    advanceFrames(4);
    chooseIcon(5);
    tapIcon(0);
    advanceFrames(kFlightFrames + 1);
    // In "cake1.png" the number is the tier. In "cake/cake0/cake0.png" the folder is the tier and
    // the file is the design, here the one from list index 1.
    EXPECT_TRUE(shows(node(slot(1)), kTiered + "cake1.png")) << pictureOf(slot(1));
    EXPECT_TRUE(shows(node(slot(0)), kTiered + "cake/cake0/cake0.png")) << "other tiers keep their designs";
    // The tier still counts as designed: the next piece is prompted.
    EXPECT_TRUE(finger()->isVisible());
}

// --- spread cream --------------------------------------------------------------------------------

TEST_F(CakeDecItemsTest, SpreadCreamLandsOnlyInsideItsAreaFiveCopiesAPointAndGoesOnWhenTheStrokeComesBack)
{
    decorate("cream");
    chooseIcon(kSpreadCream);
    ASSERT_EQ(strokeLayers().size(), 1u);
    MoveAddNode* layer = strokeLayers()[0];
    EXPECT_EQ(layer->getLocalZOrder(), kDecorationZ);
    EXPECT_EQ(layer->getContentSize(), node("move_limit")->getContentSize());
    EXPECT_TRUE(finger()->isVisible()) << "the finger shows how to spread";

    const stage::Rect area = creamArea();
    // Down the left of the area, out below it, along under it, and back up into it.
    const float left = area.getMinX() + 40, right = area.getMinX() + 240, below = area.getMinY() - 60;
    // From the corner (110, 167) this runs down x = 150 from y 400 to 107, across to x = 350, and
    // back up to 400. It is one unbroken stroke, so cream on the right leg means spreading resumed
    // without a new touch.
    stroke({{left, 400}, {left, below}, {right, below}, {right, 400}});
    EXPECT_FALSE(finger()->isVisible()) << "the stroke stopped the prompt";

    // Keyed by the exact position, so copies count together only if they lie on precisely the same
    // point.
    std::map<std::pair<float, float>, int> copies;
    for (Node* cream : layer->getChildren()) {
        // The layer's own canvas is not a stroke point and would spoil the count.
        if (!dynamic_cast<stage::Sprite*>(cream) || cream == static_cast<Node*>(layer->getCanvas()))
            continue;
        const Vec2 at = cream->getPosition();
        EXPECT_TRUE(area.containsPoint(at)) << at.x << "," << at.y;
        EXPECT_TRUE(shows(cream, kShared + "cream/cream0.png"));
        ++copies[{at.x, at.y}];
    }
    // These count distinct points, not sprites, so more than 3 means at least 4 points, or 20
    // sprites. The legs are 200 apart and the tolerance is 15, so no point counts for both.
    int downLeg = 0, upLeg = 0;
    for (const auto& [at, count] : copies) {
        EXPECT_EQ(count, CakeDecLayer::kCopiesPerStrokePoint) << at.first << "," << at.second;
        downLeg += std::fabs(at.first - left) < 15;
        upLeg += std::fabs(at.first - right) < 15;
    }
    EXPECT_GT(downLeg, 3) << "cream along the way down";
    EXPECT_GT(upLeg, 3) << "cream again after coming back";
}

TEST_F(CakeDecItemsTest, AStrokeLayerTakesStrokesOnlyUntilTheNextTabOrIcon)
{
    decorate("cream");
    chooseIcon(kSpreadCream);
    MoveAddNode* first = strokeLayers()[0];
    EXPECT_NE(first->getEnabel(), 0);
    EXPECT_TRUE(first->drawEnabled);

    chooseIcon(3);  // another spread cream
    ASSERT_EQ(strokeLayers().size(), 2u);
    EXPECT_EQ(first->getEnabel(), 0);
    EXPECT_NE(strokeLayers()[1]->getEnabel(), 0);
    // The stroke below must leave this number unchanged, which shows the old layer is really deaf
    // and not merely flagged as disabled.
    const size_t before = first->getChildrenCount();
    stroke({{200, 300}, {400, 300}});
    EXPECT_EQ(first->getChildrenCount(), before);
    // More than one, to allow for the canvas as a child of the layer.
    EXPECT_GT(strokeLayers()[1]->getChildrenCount(), 1u);

    // A bare tap and two frames instead of tapTab: the layers have to stop listening at once, not
    // when the bar has finished moving.
    stage.tap("tray");
    advanceFrames(2);
    for (MoveAddNode* layer : strokeLayers())
        EXPECT_EQ(layer->getEnabel(), 0);
}

TEST_F(CakeDecItemsTest, CreamPiecesMoveOnlyWhileTheCreamTabIsInUse)
{
    decorate("cream");
    chooseIcon(10);
    Nimbo::MultiSprite* piece = creamPieces().at(0);
    const Vec2 start = piece->getPosition();
    // Starts from wherever the piece is now, so the second call still touches it after the first
    // has moved it.
    auto drag = [&] {
        const Vec2 from = piece->convertToWorldSpaceAR({0, 0});
        stage.touchDown(2, from);
        advanceFrames(1);
        for (int i = 1; i <= 6; ++i) {
            stage.touchMove(2, from + Vec2{5.0f * i, 0});
            advanceFrames(1);
        }
        stage.touchUp(2, from + Vec2{30, 0});
        advanceFrames(1);
    };
    drag();
    // The finger travels 30 points in the world while the position is in the stand's space, so the
    // bound leaves some slack.
    EXPECT_GT(piece->getPositionX(), start.x + 20) << "moved while the cream tab is in use";

    const Vec2 moved = piece->getPosition();
    tapTab("toppers");
    EXPECT_FALSE(piece->isEnable());
    drag();
    EXPECT_EQ(piece->getPosition(), moved);

    // Opening the tab alone frees the pieces; no icon has to be chosen.
    tapTab("cream");
    EXPECT_TRUE(piece->isEnable());
    chooseIcon(kSpreadCream);
    EXPECT_FALSE(piece->isEnable()) << "frozen while cream is spread";
}

}  // namespace

// --- the screen ----------------------------------------------------------------------------------

// The screen keeps the pixels no drawing changed from one frame to the next: whatever flew in,
// was spread or was taken away, it shows what the same frame shows drawn whole.
TEST_F(CakeDecItemsTest, TheScreenShowsWhatTheFrameDrawnWholeShows)
{
    // Draws one frame twice, first with partial redraw and then whole, and compares the pixels.
    // The pause keeps the scene from advancing between the two steps. Partial redraw and the
    // director are switched back on afterwards, so the frames up to the next check are again drawn
    // the partial way.
    const auto expectUpToDate = [&](const std::string& when) {
        stage.director().pause();  // the same frame twice
        stage.step();
        const std::vector<uint8_t> kept = stage.readPixels();
        stage::Renderer* renderer = stage.director().getRenderer();
        renderer->setPartialRedraw(false);
        stage.step();
        const std::vector<uint8_t> whole = stage.readPixels();
        renderer->setPartialRedraw(true);
        stage.director().resume();
        // Compared inside EXPECT_TRUE so that a failure prints `when` and not two whole pixel
        // buffers.
        EXPECT_TRUE(kept == whole) << when;
    };
    decorate("cream");
    expectUpToDate("the cream tab open");
    chooseIcon(kSpreadCream);
    const stage::Rect area = creamArea();
    stroke({{area.getMinX() + 40, 400}, {area.getMinX() + 240, 380}});
    expectUpToDate("after a stroke of cream");
    // Only tapIcon, since chooseIcon would wait for the landing. Stopping after 18 of the 36
    // frames catches the piece in mid-air; the full flight time waited after the check then lets
    // it land before the tab changes.
    tapIcon(10);
    advanceFrames(kFlightFrames / 2);
    expectUpToDate("a cream piece in flight");
    advanceFrames(kFlightFrames);
    tapTab("toppers");
    chooseIcon(3);
    chooseIcon(0);  // takes the toppers away
    expectUpToDate("a topper put on and taken away");
}
