// The eaten-share check on the frame clock: which pixels count, the first check recording the
// total and the later ones reporting, reset, the timer following the enabled flag and the
// owner's life on stage, the list of check nodes, and the share of a bitten food.

#include "EatTestStage.h"

#include "CheckEatPercent.h"

#include "io/Image.h"
#include "scene/Director.h"
#include "time/Scheduler.h"

#include <gtest/gtest.h>

#include <climits>
#include <numbers>
#include <vector>

using stage::Node;
using stage::Vec2;

namespace {

// The check with its counts and list in view.
class ObservedCheck : public CheckEatPercent {
public:
    // The check comes back autoreleased, so the tests work with a plain pointer and leave it to
    // the layer to hold the component.
    static ObservedCheck* create() { return stage::makeAutoreleased<ObservedCheck>(); }
    using CheckEatPercent::checkNodes;
    using CheckEatPercent::currentCount;
    using CheckEatPercent::totalCount;
    // Asks by key and target together, so the timer of another check under the same key does not
    // count.
    bool timerRuns() const { return scheduler->isScheduled(kCheckKey, this); }
};

stage::Image onePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return stage::Image(1, 1, {r, g, b, a}); }

// A pixel counts when its alpha is above 10 and at least one colour channel is above 0. In the
// mixed row the first pixel passes, the opaque black one fails, and the last passes with alpha 11
// and red 200, which makes 2.
TEST(CheckEatPercentCount, APixelCountsWhenItShowsAndIsNotBlack)
{
    struct Case {
        const char* what;
        stage::Image image;
        uint64_t visible;
    };
    const Case cases[] = {
        {"no rows", stage::Image(), 0},
        {"transparent", stage::Image(4, 3), 0},
        {"opaque black", stage::Image(2, 2, std::vector<uint8_t>(16, 0)), 0},
        {"alpha 10", onePixel(255, 255, 255, 10), 0},
        {"alpha 11", onePixel(255, 255, 255, 11), 1},
        {"red 1", onePixel(1, 0, 0, 255), 1},
        {"green 1", onePixel(0, 1, 0, 255), 1},
        {"blue 1 at alpha 11", onePixel(0, 0, 1, 11), 1},
        {"black opaque", onePixel(0, 0, 0, 255), 0},
        {"mixed", stage::Image(3, 1, {9, 9, 9, 255, 0, 0, 0, 255, 200, 0, 0, 11}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EatSprite::calcute(c.image), c.visible);
        // Starting at 1 gives the share a divisor that is not 0. It also keeps a recorded total
        // apart from the 0 that means no total has been taken yet.
        EXPECT_EQ(CheckEatPercent::calcute(c.image), c.visible + 1) << "the check's count is never 0";
    }
}

class CheckEatPercentTest : public EatTestStage {
protected:
    // An opaque square of `side` points at `position` (its lower-left corner) in the layer.
    stage::Sprite* addSquare(float side, Vec2 position, stage::Color3B color = kFoodColor)
    {
        // A disc of radius `side` covers its whole square picture.
        stage::Sprite* square = createDisc(static_cast<int>(side), side, color);
        // With the anchor at the lower-left corner, scaling leaves that corner in place, so the
        // covered pixels are easy to work out: a side of 100 at x scale 0.25 leaves 25 columns.
        square->setAnchorPoint({0, 0});
        square->setPosition(position);
        layer->addChild(square);
        return square;
    }
    // A check on the layer, disabled, over the given nodes, reporting into `reports`.
    ObservedCheck* addCheck(const std::vector<Node*>& nodes)
    {
        ObservedCheck* check = ObservedCheck::create();
        // Disabled before it joins the layer, which is already on stage and would start the timer
        // at once. A test can then choose the frame from which the interval runs.
        check->setEnabled(false);
        for (Node* node : nodes)
            check->addCheckNode(node);
        check->percentCallback = [this](float share) { reports.push_back(share); };
        layer->addComponent(check);
        return check;
    }

    std::vector<float> reports;
};

TEST_F(CheckEatPercentTest, StartsWithTwoSecondsOverTheVisibleScreen)
{
    ObservedCheck* check = ObservedCheck::create();
    EXPECT_TRUE(check->isEnabled());
    EXPECT_FLOAT_EQ(check->getCheckPercent(), 2.0f);
    EXPECT_EQ(check->getRenderSize(), stage::Director::getInstance()->getVisibleSize());
    // The check is enabled here but has no owner yet, so being enabled is not enough to start the
    // timer.
    EXPECT_FALSE(check->timerRuns()) << "an owner on stage starts it";
    EXPECT_TRUE(layer->addComponent(check));
    EXPECT_TRUE(check->timerRuns());
}

TEST_F(CheckEatPercentTest, TheFirstCheckRecordsTheTotalAndEveryLaterOneReports)
{
    stage::Sprite* food = addSquare(100, {50, 50});
    ObservedCheck* check = addCheck({food});
    check->setEnabled(true);

    // Two seconds are 120 frames, so the first check falls on the step after these 119.
    stage.step(119);
    EXPECT_EQ(check->totalCount, 0u);
    stage.step();
    // The square fills 100 x 100 pixels, and the count starts at 1.
    EXPECT_EQ(check->totalCount, 100u * 100u + 1);
    EXPECT_TRUE(reports.empty());

    food->setScaleX(0.25f);  // three quarters gone
    stage.step(119);
    EXPECT_TRUE(reports.empty());
    stage.step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(check->currentCount, 25u * 100u + 1);
    // The share is 1 minus current over total; 2501 of 10001 left gives about 0.75 eaten.
    EXPECT_FLOAT_EQ(reports[0], static_cast<float>(1.0 - 2501.0 / 10001.0));

    food->setScaleX(1.5f);  // more than at first: a negative share, not clamped
    stage.step(120);
    ASSERT_EQ(reports.size(), 2u);
    // 150 columns of 100 rows plus 1 make 15001, so the share is about -0.5.
    EXPECT_FLOAT_EQ(reports[1], static_cast<float>(1.0 - 15001.0 / 10001.0));
}

TEST_F(CheckEatPercentTest, ResetRecordsANewTotalAtTheNextCheck)
{
    stage::Sprite* food = addSquare(100, {50, 50});
    ObservedCheck* check = addCheck({food});
    check->setEnabled(true);
    // Two intervals: the first check records the total and the second one reports.
    stage.step(240);
    ASSERT_EQ(reports.size(), 1u);

    // Shrunk before the reset takes effect, so the new total has to be that of the smaller square,
    // 5001 instead of 10001.
    food->setScaleY(0.5f);
    check->reset();
    EXPECT_EQ(check->totalCount, 0u);
    EXPECT_EQ(check->currentCount, 0u);
    stage.step(120);
    EXPECT_EQ(reports.size(), 1u) << "the check after reset only records";
    EXPECT_EQ(check->totalCount, 50u * 100u + 1);
    food->setScaleY(0.25f);
    stage.step(120);
    ASSERT_EQ(reports.size(), 2u);
    // Measured against the new total: 25 rows of 100 plus 1 are left out of 5001, about half.
    // Against the first total it would have been about three quarters.
    EXPECT_FLOAT_EQ(reports[1], static_cast<float>(1.0 - 2501.0 / 5001.0));
}

TEST_F(CheckEatPercentTest, NothingShowingCountsOneAndBlackFoodCountsAsEaten)
{
    stage::Sprite* food = addSquare(100, {50, 50});
    ObservedCheck* check = addCheck({food});
    check->setEnabled(true);
    stage.step(120);

    // Tinting with black multiplies the colour channels down to 0 and leaves the picture opaque,
    // so its pixels fail the colour condition and not the alpha one.
    food->setColor(stage::Color3B::BLACK);
    stage.step(120);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(check->currentCount, 1u);
    // One left of 10001 makes the share about 0.9999, just short of a full 1.
    EXPECT_NEAR(reports[0], 1.0f, 1e-3f);

    food->setVisible(false);
    stage.step(120);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(check->currentCount, 1u);
}

TEST_F(CheckEatPercentTest, AnEmptyFirstRenderingStillGivesATotalOfOne)
{
    stage::Sprite* food = addSquare(100, {50, 50});
    food->setVisible(false);
    ObservedCheck* check = addCheck({food});
    check->setEnabled(true);
    stage.step(120);
    EXPECT_EQ(check->totalCount, 1u);
    stage.step(120);
    ASSERT_EQ(reports.size(), 1u);
    // Total and current are both 1, so the share is 1 - 1/1 = 0, with no division by zero.
    EXPECT_FLOAT_EQ(reports[0], 0.0f);
}

TEST_F(CheckEatPercentTest, TheTimerFollowsTheEnabledFlagAndTheOwnersStage)
{
    stage::Sprite* food = addSquare(100, {50, 50});
    ObservedCheck* check = addCheck({food});
    // Five seconds would hold two checks, so a running timer would have recorded a total by now.
    stage.advance(5);
    EXPECT_EQ(check->totalCount, 0u) << "disabled: no check";

    check->setEnabled(true);
    stage.step(60);
    check->setEnabled(true);  // already running: not started again
    stage.step(60);
    // Had the second setEnabled restarted the timer at frame 60, the first check would come at
    // frame 180. A total at frame 120 shows that it ran on.
    EXPECT_NE(check->totalCount, 0u);

    check->setEnabled(false);
    EXPECT_FALSE(check->timerRuns());
    stage.advance(5);
    EXPECT_TRUE(reports.empty());

    // A new interval applies when the timer starts again.
    check->setCheckPercent(0.5f);
    check->setEnabled(true);
    // Half a second is 30 frames. The total was recorded before the pause and is still held, so
    // the very first check after it reports.
    stage.step(30);
    ASSERT_EQ(reports.size(), 1u);

    // Leaving the stage stops it; coming back enabled starts it again.
    layer->retain();
    stage::Node* scene = layer->getParent();
    // The extra reference taken above keeps the layer, and the check with it, alive while it has
    // no parent. Passing false leaves out the cleanup, as the layer goes back on stage.
    layer->removeFromParentAndCleanup(false);
    EXPECT_FALSE(check->timerRuns());
    stage.advance(2);
    EXPECT_EQ(reports.size(), 1u);
    scene->addChild(layer);
    layer->release();
    EXPECT_TRUE(check->timerRuns());
    stage.step(30);
    // A report, not a new recording: leaving the stage stops the timer but does not drop the
    // total.
    EXPECT_EQ(reports.size(), 2u);

    // Entering while disabled starts nothing.
    check->setEnabled(false);
    layer->retain();
    layer->removeFromParentAndCleanup(false);
    scene->addChild(layer);
    layer->release();
    EXPECT_FALSE(check->timerRuns());
}

TEST_F(CheckEatPercentTest, NodesAreAddedRemovedByIndexAndCleared)
{
    Node* first = addSquare(10, {0, 0});
    Node* second = addSquare(20, {100, 0});
    Node* third = addSquare(30, {200, 0});
    ObservedCheck* check = addCheck({first, nullptr, second, third});
    ASSERT_EQ(check->checkNodes.size(), 3u) << "a missing node is ignored";

    // Three nodes have indices 0 to 2, so 3 is the first one past the end. All of these have to be
    // turned away without removing a node.
    for (int index : {-1, 3, 4, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(index);
        check->deletNode(index);
        EXPECT_EQ(check->checkNodes.size(), 3u);
    }
    const unsigned int held = second->getReferenceCount();
    check->deletNode(1);
    ASSERT_EQ(check->checkNodes.size(), 2u);
    EXPECT_EQ(check->checkNodes[0], first);
    EXPECT_EQ(check->checkNodes[1], third);
    // The list holds one reference to each node and has to give it back on removal, or the node
    // would outlive its parent.
    EXPECT_EQ(second->getReferenceCount(), held - 1) << "released when removed";

    check->clearNodes();
    EXPECT_TRUE(check->checkNodes.empty());
    check->setEnabled(true);
    stage.step(120);
    EXPECT_EQ(check->totalCount, 0u) << "without nodes a check does nothing";
}

TEST_F(CheckEatPercentTest, OnlyTheRenderSizeIsCountedEachNodeInItsParentsSpace)
{
    Node* tray = Node::create();
    // Were this position applied, the square inside would land near (310, 310), outside the 100 x
    // 50 rendering, and the total would lack its 1600 pixels.
    tray->setPosition(300, 300);  // ignored: the nodes are drawn in their parents' space
    layer->addChild(tray);
    stage::Sprite* inside = addSquare(40, {10, 10});
    stage::Sprite* straddling = addSquare(40, {80, 10});
    // The extra reference keeps the square alive between leaving the layer and joining the tray.
    inside->retain();
    inside->removeFromParent();
    tray->addChild(inside);
    inside->release();
    ObservedCheck* check = addCheck({inside, straddling});
    check->setRenderSize({100.9f, 50.9f});  // whole pixels: 100 x 50
    check->setEnabled(true);
    stage.step(120);
    // The first square lies wholly inside, 1600 pixels. The second starts at x 80 and is cut off
    // at 100, which leaves 20 columns of 40 rows, 800. With the starting 1 that makes 2401.
    EXPECT_EQ(check->totalCount, 40u * 40u + 20u * 40u + 1);

    check->setRenderSize({0.5f, 50});
    // Without the reset the next check would report against the old total instead of recording a
    // new one.
    check->reset();
    stage.step(120);
    EXPECT_EQ(check->totalCount, 1u) << "nothing to render into";
}

TEST_F(CheckEatPercentTest, BitesOfAFoodRaiseTheShareAndAddUp)
{
    // The food's own measurement stays off here, so the component is the one doing the measuring.
    EatSprite* food = addFood(false);
    ObservedCheck* check = addCheck({food});
    check->setEnabled(true);
    stage.step(120);
    const double whole = std::numbers::pi * kFoodRadius * kFoodRadius;
    EXPECT_NEAR(static_cast<double>(check->totalCount), whole, whole * 0.01);

    // The hole that counts is the inner one, drawn at 0.85 of the picture in both directions, so
    // its area is 0.7225 of the picture's. The darker rim around it still shows and still counts
    // as food.
    const double oneBite = static_cast<double>(opaquePixelsOf("eat.png")) * 0.85 * 0.85 / whole;
    stage.tap(kFoodCentre + Vec2(-65, 0));
    // The frames used by the tap and these 117 together reach the next two-second check.
    stage.step(117);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0], oneBite, 0.03);

    stage.tap(kFoodCentre + Vec2(65, 0));
    stage.step(117);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NEAR(reports[1], 2 * oneBite, 0.05) << "two holes apart eat twice as much";

    stage.tap(kFoodCentre + Vec2(65, 0));
    stage.step(117);
    ASSERT_EQ(reports.size(), 3u);
    // Only the soft edge of the bite picture, drawn twice, reaches a little further.
    EXPECT_NEAR(reports[2], reports[1], 0.002) << "a bite into a hole eats next to nothing more";
}

}  // namespace
