// The biteable food with real touches on the frame clock: where a tap bites and what it plays,
// a bite where the finger is lifted, the hole with its darker rim on screen, holes adding up,
// switching biting off, the food's own two-second measurement and its reset.

#include "EatTestStage.h"

#include "CheckEatPercent.h"

#include "io/Image.h"
#include "particles/ParticleSystem.h"
#include "scene/ClippingNode.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using stage::Color3B;
using stage::Node;
using stage::Vec2;

namespace {

// The particle systems of the bite crumbs under `parent`.
std::vector<stage::ParticleSystem*> crumbsIn(Node* parent)
{
    // Looks at direct children alone. Going by the resource file keeps other particle systems out
    // of the count.
    std::vector<stage::ParticleSystem*> crumbs;
    for (Node* child : parent->getChildren())
        if (auto* system = dynamic_cast<stage::ParticleSystem*>(child))
            if (system->getResourceFile() == "biting.plist")
                crumbs.push_back(system);
    return crumbs;
}

class EatSpriteTest : public EatTestStage {};

TEST_F(EatSpriteTest, BuildsTwoInvertedClipsOverTheWholeWindow)
{
    EatSprite* food = addFood();
    EXPECT_EQ(food->getContentSize(), stage::Director::getInstance()->getWinSize());
    EXPECT_EQ(food->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(food->getPosition(), Vec2(0, 0));

    struct Clip {
        stage::Layer* stencil;
        int zOrder;
    };
    // An inverted clip draws its content where the stencil is not painted, so each bite added to a
    // stencil cuts a hole. The upper clip holds the food and gets bites at full size. The lower
    // one holds darker copies and gets them at 0.85, which leaves a ring of the darker copy inside
    // each upper hole.
    for (const Clip& expected : {Clip{food->getMaksLayer(), 3}, Clip{food->getDownMaskLayer(), 2}}) {
        SCOPED_TRACE(expected.zOrder);
        stage::ClippingNode* clip = nullptr;
        for (Node* child : food->getChildren())
            if (auto* candidate = dynamic_cast<stage::ClippingNode*>(child); candidate && candidate->getStencil() == expected.stencil)
                clip = candidate;
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->isInverted());
        // Stencil pixels at or under this alpha do not cut, so the transparent parts of the bite
        // picture leave the food whole.
        EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
        EXPECT_EQ(clip->getLocalZOrder(), expected.zOrder);
    }
}

TEST_F(EatSpriteTest, ATapBitesAnywhereInsideTheFoodRectangleAndNowhereElse)
{
    const float half = kFoodSide / 2.0f;
    struct Case {
        const char* where;
        Vec2 point;
        bool bites;
    };
    // The two transparent corners bite as well, because the rectangle of the picture decides and
    // not the pixel under the finger.
    const Case cases[] = {
        {"centre", kFoodCentre, true},
        {"transparent lower-left corner", kFoodCentre + Vec2(-half + 4, -half + 4), true},
        {"transparent upper-right corner", kFoodCentre + Vec2(half - 4, half - 4), true},
        {"just left of the rectangle", kFoodCentre + Vec2(-half - 3, 0), false},
        {"just above the rectangle", kFoodCentre + Vec2(0, half + 3), false},
        {"far away", {40, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Each case gets a food of its own, taken away at the end of the loop; one left behind
        // would bite at the same points and double the counts.
        EatSprite* food = addFood();
        std::vector<Vec2> bitesBegun;
        food->biteCallback = [&](Vec2 at) { bitesBegun.push_back(at); };
        // The play records are counted per case, so earlier sounds have to go first.
        audio.backend().clear();

        stage.touchDown(0, c.point);
        stage.step();
        // Gathered while the finger is still down, since crumbs start with the touch and the bite
        // itself comes with the lift.
        const std::vector<stage::ParticleSystem*> crumbs = crumbsIn(layer);
        stage.touchUp(0, c.point);
        stage.step();

        const size_t bites = c.bites ? 1 : 0;
        EXPECT_EQ(food->getMaksLayer()->getChildrenCount(), bites);
        EXPECT_EQ(food->getDownMaskLayer()->getChildrenCount(), bites);
        EXPECT_EQ(bitesBegun.size(), bites);
        // Stops the test when the counts are off, because the checks below take element 0 of these
        // lists.
        ASSERT_EQ(crumbs.size(), bites);
        ASSERT_EQ(audio.backend().records().size(), bites);
        if (c.bites) {
            EXPECT_EQ(bitesBegun[0], c.point);
            EXPECT_EQ(crumbs[0]->getPosition(), c.point);  // the layer is the world here
            EXPECT_EQ(crumbs[0]->getLocalZOrder(), 15);
            const stage::AudioRecord& sound = audio.backend().records()[0];
            EXPECT_EQ(sound.kind, stage::AudioCall::PlayEffect);
            EXPECT_EQ(sound.path, "eat.mp3");
            EXPECT_FALSE(sound.loop);
            EXPECT_FLOAT_EQ(sound.pitch, 1.0f);
            EXPECT_FLOAT_EQ(sound.pan, 0.0f);
            EXPECT_FLOAT_EQ(sound.gain, 1.0f);
            Node* bite = food->getMaksLayer()->getChildren()[0];
            Node* rimBite = food->getDownMaskLayer()->getChildren()[0];
            EXPECT_EQ(bite->getPosition(), c.point);
            EXPECT_FLOAT_EQ(bite->getScale(), 1.0f);
            EXPECT_EQ(rimBite->getPosition(), c.point);
            EXPECT_FLOAT_EQ(rimBite->getScaleX(), 0.85f);
            EXPECT_FLOAT_EQ(rimBite->getScaleY(), 0.85f);
        }
        food->removeFromParent();
        // Leftover crumbs would still hang under the layer and be counted in the next case.
        for (stage::ParticleSystem* system : crumbs)
            system->removeFromParent();
    }
}

TEST_F(EatSpriteTest, ABiteLandsWhereTheFingerIsLiftedAndCrumbsFlyWhereItBegan)
{
    // The food sits in a moved and scaled parent, so food, parent and world spaces all differ.
    Node* tray = Node::create();
    tray->setPosition(100, 50);
    tray->setScale(0.5f);
    layer->addChild(tray);
    EatSprite* food = EatSprite::create();
    stage::Sprite* picture = createDisc(kFoodSide, kFoodRadius, kFoodColor);
    picture->setPosition(kFoodCentre);
    food->addSprite(picture);
    tray->addChild(food);

    const Vec2 start = tray->convertToWorldSpace(kFoodCentre);
    const Vec2 lift = start + Vec2(120, -300);  // well off the food
    stage.touchDown(0, start);
    stage.step();
    // A move on the way must not bite; the single bite expected below belongs to the lift.
    stage.touchMove(0, start + Vec2(60, -150));
    stage.step();
    stage.touchUp(0, lift);
    stage.step();

    ASSERT_EQ(food->getMaksLayer()->getChildrenCount(), 1u);
    ASSERT_EQ(food->getDownMaskLayer()->getChildrenCount(), 1u);
    // The tray halves everything, so the world offset (120, -300) becomes (240, -600) in the
    // food's space. A bite placed at the raw world point would land elsewhere.
    const Vec2 expected = food->convertToNodeSpace(lift);
    EXPECT_NEAR(food->getMaksLayer()->getChildren()[0]->getPosition().x, expected.x, 1e-3);
    EXPECT_NEAR(food->getMaksLayer()->getChildren()[0]->getPosition().y, expected.y, 1e-3);
    EXPECT_EQ(food->getDownMaskLayer()->getChildren()[0]->getPosition(), food->getMaksLayer()->getChildren()[0]->getPosition());
    // Crumbs hang beside the food under its parent, not inside the food, so their place is
    // measured in the tray's space. There the start of the touch is the food's centre again.
    const std::vector<stage::ParticleSystem*> crumbs = crumbsIn(tray);
    ASSERT_EQ(crumbs.size(), 1u);
    EXPECT_NEAR(crumbs[0]->getPosition().x, kFoodCentre.x, 1e-3);
    EXPECT_NEAR(crumbs[0]->getPosition().y, kFoodCentre.y, 1e-3);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"eat.mp3"});
}

TEST_F(EatSpriteTest, TheScenesOwnBitePictureAndSoundAreUsed)
{
    EatSprite* food = addFood();
    // Set after the food has entered the stage, so both names have to be looked up at the time of
    // a bite.
    food->biteImage = "PNG/eat.png";
    food->biteSound = "sound/eat 2.mp3";
    stage.tap(kFoodCentre);

    ASSERT_EQ(food->getMaksLayer()->getChildrenCount(), 1u);
    auto* bite = dynamic_cast<stage::Sprite*>(food->getMaksLayer()->getChildren()[0]);
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ(bite->getResourceName(), "PNG/eat.png");
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"sound/eat 2.mp3"});
}

TEST_F(EatSpriteTest, SpentCrumbsLeaveTheTree)
{
    addFood();
    stage.tap(kFoodCentre);
    ASSERT_EQ(crumbsIn(layer).size(), 1u);
    // Without their removal after playing, each bite would leave a particle node behind for as
    // long as the parent lives.
    stage.advance(3.0);
    EXPECT_TRUE(crumbsIn(layer).empty());
}

TEST_F(EatSpriteTest, SwitchedOffItNeitherBitesNorPlaysNorReports)
{
    EatSprite* food = addFood();
    int reports = 0;
    int bitesBegun = 0;
    food->statusCallback = [&](float) { ++reports; };
    food->biteCallback = [&](Vec2) { ++bitesBegun; };
    food->setEnable(false);
    EXPECT_FALSE(food->getEnable());

    stage.tap(kFoodCentre);
    stage.tap(kFoodCentre + Vec2(30, 30));
    // Long enough for three checks two seconds apart: one to record and two that would report if
    // the measurement were still running.
    stage.advance(6.5);

    EXPECT_EQ(food->getMaksLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(food->getDownMaskLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(crumbsIn(layer).empty());
    EXPECT_EQ(bitesBegun, 0);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(audio.backend().records().empty());
}

TEST_F(EatSpriteTest, ReenteringTheStageKeepsOneListener)
{
    EatSprite* food = addFood();
    // Keeps the food alive between leaving the layer and being added again.
    food->retain();
    food->removeFromParentAndCleanup(false);
    stage.tap(kFoodCentre);
    EXPECT_EQ(food->getMaksLayer()->getChildrenCount(), 0u) << "a food off stage must not bite";

    layer->addChild(food);
    food->release();
    stage.tap(kFoodCentre);
    // A listener left over from the first stay, next to the new one, would make two bites and two
    // sounds out of this tap.
    EXPECT_EQ(food->getMaksLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(effectsPlayed().size(), 1u);
}

// --- on screen -------------------------------------------------------------------------------

// Along a ray from the bite's centre: the backdrop through the hole, then the darker copy of the
// food as a rim, then the food itself. The rim spans the outer 15 % of the bite's reach.
TEST_F(EatSpriteTest, ABiteShowsAHoleWithADarkerRimAFifteenthOfItsSize)
{
    addFood();
    stage.tap(kFoodCentre);
    stage.advance(1.5);  // the crumbs are gone

    struct Ray {
        const char* name;
        int dx, dy;
    };
    // Through the tips of the scalloped edge, where a ray meets the edge square on.
    for (const Ray& ray : {Ray{"up", 0, 1}, Ray{"down", 0, -1}}) {
        SCOPED_TRACE(ray.name);
        const float reach = reachOf("eat.png", ray.dx, ray.dy);
        ASSERT_GT(reach, 20.0f);
        // The samples go up to 12 points past the bite's edge, and they have to find food there
        // and not the backdrop around the disc.
        ASSERT_LT(reach + 10, kFoodRadius) << "the bite should fit the food";
        const float length = std::hypot(static_cast<float>(ray.dx), static_cast<float>(ray.dy));
        // A step of length 1, so that distance below is measured in points whatever the ray's
        // direction.
        const Vec2 step(ray.dx / length, ray.dy / length);

        int hole = 0, rim = 0, food = 0, other = 0;
        float rimStart = -1, rimEnd = -1;
        // One sample per point of distance, starting half a point out, so the number of samples of
        // a kind is also its width in points.
        for (float distance = 0.5f; distance < reach + 12; distance += 1.0f) {
            const Color3B shown = shownAt(kFoodCentre + step * distance);
            if (closeColor(shown, kBackdrop)) {
                ++hole;
            } else if (closeColor(shown, darkened(kFoodColor))) {
                ++rim;
                if (rimStart < 0)
                    rimStart = distance;
                rimEnd = distance;
            } else if (closeColor(shown, kFoodColor)) {
                ++food;
            } else {
                ++other;  // the antialiased edges
            }
        }
        // The hole ends at 0.85 of the reach and the rim at the full reach. For a reach of 60 the
        // rim would run from 51 to 60, 9 points wide. The tolerances take in the blurred edges and
        // the spacing of the samples.
        EXPECT_NEAR(rimStart, 0.85f * reach, 2.0f);
        EXPECT_NEAR(rimEnd, reach, 2.0f);
        EXPECT_NEAR(rim, 0.15f * reach, 2.5f);
        EXPECT_NEAR(hole, 0.85f * reach, 2.5f);
        EXPECT_GE(food, 8);
        EXPECT_LE(other, 4);
    }
}

TEST_F(EatSpriteTest, HolesAddUp)
{
    addFood();
    // The centres are 130 points apart, so the second point still shows food after the first bite,
    // and a hole there can be put down to the second tap.
    const Vec2 first = kFoodCentre + Vec2(-65, 0), second = kFoodCentre + Vec2(65, 0);
    stage.tap(first);
    stage.advance(1.5);
    EXPECT_TRUE(closeColor(shownAt(first), kBackdrop));
    EXPECT_TRUE(closeColor(shownAt(second), kFoodColor));

    stage.tap(second);
    stage.advance(1.5);
    EXPECT_TRUE(closeColor(shownAt(first), kBackdrop)) << "the first hole stays";
    EXPECT_TRUE(closeColor(shownAt(second), kBackdrop));
    EXPECT_TRUE(closeColor(shownAt(kFoodCentre + Vec2(0, 75)), kFoodColor)) << "the rest of the food stays";
}

TEST_F(EatSpriteTest, DarkerCopiesKeepThePlacementOfTheFood)
{
    EatSprite* food = EatSprite::create();
    // Nearly every property below differs from a new sprite's default, so one that the copy failed
    // to take over would show. The flip along y is left at its default and has to stay off.
    stage::Sprite* picture = createDisc(60, 30, {200, 100, 50});
    picture->setPosition(150, 260);
    picture->setRotation(30);
    picture->setScale(1.5f, 0.75f);
    picture->setAnchorPoint({0.25f, 0.75f});
    picture->setLocalZOrder(4);
    picture->setFlippedX(true);
    picture->setColor({250, 101, 9});
    food->addSprite(picture);
    food->addDownSprite(nullptr);  // ignored
    food->CloneSprite();

    stage::ClippingNode* lower = nullptr;
    for (Node* child : food->getChildren())
        if (auto* clip = dynamic_cast<stage::ClippingNode*>(child); clip && clip->getStencil() == food->getDownMaskLayer())
            lower = clip;
    ASSERT_NE(lower, nullptr);
    // One child for one picture: the null added nothing, and the picture was copied once.
    ASSERT_EQ(lower->getChildrenCount(), 1u);
    auto* copy = dynamic_cast<stage::Sprite*>(lower->getChildren()[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, picture);
    EXPECT_EQ(copy->getTexture(), picture->getTexture());
    EXPECT_EQ(copy->getPosition(), picture->getPosition());
    EXPECT_FLOAT_EQ(copy->getRotation(), 30);
    EXPECT_FLOAT_EQ(copy->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(copy->getScaleY(), 0.75f);
    EXPECT_EQ(copy->getAnchorPoint(), picture->getAnchorPoint());
    EXPECT_EQ(copy->getLocalZOrder(), 4);
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_FALSE(copy->isFlippedY());
    // In numbers: 250 gives 200, 101 gives 80.8 and so 80, and 9 gives 7.2 and so 7.
    EXPECT_EQ(copy->getColor(), (Color3B{200, 80, 7}));  // 0.8 of each channel, truncated

    stage::Sprite* extra = createDisc(20, 10, Color3B::WHITE);
    extra->setColor({100, 51, 255});
    food->addDownSprite(extra);
    // Unlike addSprite's picture, which is copied, this sprite itself goes into the lower clip and
    // is darkened in place, so the caller's object changes colour: 51 gives 40.8 and so 40.
    EXPECT_EQ(extra->getParent(), lower);
    EXPECT_EQ(extra->getColor(), (Color3B{80, 40, 204}));
}

// --- the food's own measurement --------------------------------------------------------------

TEST_F(EatSpriteTest, ItsOwnCheckRecordsAtTwoSecondsAndReportsEveryTwoAfter)
{
    EatSprite* food = addFood();  // entered now: the check starts counting in the next frame
    std::vector<float> reports;
    food->statusCallback = [&](float share) { reports.push_back(share); };

    // The total is recorded at frame 120 and the first report is due at frame 240, one frame after
    // these.
    stage.step(239);
    EXPECT_TRUE(reports.empty()) << "the first check only records the full food";
    stage.touchDown(0, kFoodCentre);
    // This is frame 240, the one with the report. The finger came down just before it, and the
    // hole is not cut until the lift, so nothing has been eaten yet.
    stage.step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0], 0.0f) << "the finger is still down";
    EXPECT_FLOAT_EQ(food->getEatPercentage(), 0.0f);

    stage.touchUp(0, kFoodCentre);
    // The lift is followed by one more interval of 120 frames, counted from the report and not
    // from the lift.
    stage.step(119);
    EXPECT_EQ(reports.size(), 1u);
    stage.step();
    ASSERT_EQ(reports.size(), 2u);
    // Only the inner bite is gone: the rim still shows the darker food.
    const double bitten = static_cast<double>(opaquePixelsOf("eat.png")) * 0.85 * 0.85;
    const double whole = std::numbers::pi * kFoodRadius * kFoodRadius;
    EXPECT_NEAR(reports[1], bitten / whole, 0.03);
    EXPECT_FLOAT_EQ(food->getEatPercentage(), reports[1]);
}

TEST_F(EatSpriteTest, ItsOwnCheckWaitsWhenSwitchedOffBeforeEntering)
{
    EatSprite* food = addFood(false);
    int reports = 0;
    food->statusCallback = [&](float) { ++reports; };
    // Entering the stage with the check off must not schedule its timer.
    EXPECT_FALSE(food->isScheduled(EatSprite::kStatusKey));
    stage.advance(7);
    EXPECT_EQ(reports, 0);

    food->setCheckEnable(true);
    food->reset();  // reset schedules the check when it is on
    // Two full intervals from the reset: frame 120 records the total and frame 240 gives the one
    // report.
    stage.step(240);
    EXPECT_EQ(reports, 1);
}

TEST_F(EatSpriteTest, ResetRemovesEveryBiteAndMeasuresAfresh)
{
    EatSprite* food = addFood();
    std::vector<float> reports;
    food->statusCallback = [&](float share) { reports.push_back(share); };
    stage.tap(kFoodCentre + Vec2(-40, 0));
    stage.tap(kFoodCentre + Vec2(40, 0));
    // The total is taken at two seconds and the report comes at four. The next check, at six, is
    // still ahead when the food is reset.
    stage.advance(4.2);
    ASSERT_EQ(reports.size(), 1u);

    stage.tap(kFoodCentre + Vec2(0, 40));  // bitten after the total was taken
    food->reset();
    stage.advance(1.5);  // the crumbs are gone
    EXPECT_EQ(food->getMaksLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(food->getDownMaskLayer()->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(food->getEatPercentage(), 0.0f);
    for (const Vec2 point : {kFoodCentre + Vec2(-40, 0), kFoodCentre + Vec2(40, 0), kFoodCentre + Vec2(0, 40)})
        EXPECT_TRUE(closeColor(shownAt(point), kFoodColor));

    // With the 1.5 seconds above, 90 frames, this makes 120 since the reset, which is the check
    // that records.
    stage.step(30);
    EXPECT_EQ(reports.size(), 1u) << "the first check after reset records a new total";
    stage.step(119);
    EXPECT_EQ(reports.size(), 1u);
    stage.step();
    ASSERT_EQ(reports.size(), 2u);
    // The first total was taken with two bites already missing. Had it been kept, the whole food
    // would exceed it and the share would be negative.
    EXPECT_FLOAT_EQ(reports[1], 0.0f) << "measured from the whole food again";
}

// Here an empty picture gives 0, while the count in CheckEatPercent starts at 1, so the two
// results cannot be swapped for each other.
TEST_F(EatSpriteTest, PixelsCountFromZero)
{
    EXPECT_EQ(EatSprite::calcute(stage::Image()), 0u);
    EXPECT_EQ(EatSprite::calcute(stage::Image(3, 3)), 0u);
    stage::Image oneShowing(2, 1);
    // Pixels are stored as RGBA bytes, so 0 and 3 are the red and the alpha of the first pixel.
    // The second pixel stays transparent and is not counted.
    oneShowing.pixels()[0] = 5;
    oneShowing.pixels()[3] = 200;
    EXPECT_EQ(EatSprite::calcute(oneShowing), 1u);
}

}  // namespace
