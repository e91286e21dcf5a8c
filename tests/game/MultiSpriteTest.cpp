// The gesture sprite under real fingers on the frame clock: pinch limits, the move rectangle and
// the limit polygon, how a one-finger drag is told to move or turn, the second finger, and the
// way back to where the sprite stood before it was first touched.

#include "list/MultiSprite.h"

#include "component/ZqPolygon.h"
#include "component/ZqRect.h"
#include "support/RunningLayer.h"
#include "support/TestAssets.h"

#include "scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Nimbo::MultiSprite;
using stage::Rect;
using stage::Vec2;

namespace {

constexpr float kDiagonal = 128.0625f;  // of the 100 x 80 sticker
const Vec2 kCentre{320, 480};

void expectAt(const Vec2& actual, const Vec2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

Vec2 onCircle(Vec2 centre, float radius, float degrees)
{
    const float radians = stage::degreesToRadians(degrees);
    return centre + Vec2{radius * std::cos(radians), radius * std::sin(radians)};
}

// A 100 x 80 sticker centred at (320, 480) on a running 640 x 960 layer, several fingers allowed;
// every finger event is followed by one frame.
class MultiSpriteTest : public testing::Test {
protected:
    MultiSpriteTest()
    {
        assets.addPicture("sticker.png", 100, 80);
        scene.stage().view().setMultipleTouchEnabled(true);
        sprite = MultiSprite::create("sticker.png");
        sprite->setPosition(kCentre);
        scene.layer()->addChild(sprite);
    }

    void down(int finger, Vec2 at) { scene.stage().touchDown(finger, at), scene.stage().step(); }
    void moveTo(int finger, Vec2 at) { scene.stage().touchMove(finger, at), scene.stage().step(); }
    void up(int finger, Vec2 at) { scene.stage().touchUp(finger, at), scene.stage().step(); }

    // Two fingers along x around the centre, `distance` apart; the right one then moves so that
    // they stand at each distance in turn.
    void pinch(float distance, const std::vector<float>& distances)
    {
        const Vec2 left = kCentre - Vec2{distance / 2, 0};
        down(0, left);
        down(1, left + Vec2{distance, 0});
        for (float d : distances)
            moveTo(1, left + Vec2{d, 0});
    }

    // Finger 0 down at the centre; a first step of one point makes the drag a move at once.
    void startMoving()
    {
        down(0, kCentre);
        moveTo(0, kCentre + Vec2{1, 0});
    }

    TestAssets assets;
    RunningLayer scene;
    MultiSprite* sprite = nullptr;
};

TEST_F(MultiSpriteTest, CreationGivesTheOwnRectangleAndTheDefaultLimits)
{
    EXPECT_EQ(sprite->getMaxScale(), 1.0f);
    EXPECT_EQ(sprite->getMinScale(), 0.5f);
    EXPECT_EQ(sprite->getLimit(), nullptr);
    ASSERT_NE(sprite->getPolygon(), nullptr);
    EXPECT_EQ(sprite->getPolygon()->getPolygonPoits(), (std::vector<Vec2>{{0, 0}, {100, 0}, {100, 80}, {0, 80}}));
    EXPECT_EQ(MultiSprite::create("missing.png"), nullptr);
    EXPECT_EQ(MultiSprite::createWithTex(nullptr), nullptr);
}

TEST_F(MultiSpriteTest, APinchScalesByTheChangeOfDistanceOnlyWithinTheScaleRange)
{
    struct Case {
        const char* name;
        float startScale, maxScale;
        std::vector<float> distances;  // starting 60 apart
        float scale;
    } cases[] = {
        {"closer by 20", 1.0f, 1.0f, {40}, 1.0f - 20 / kDiagonal},
        {"wider past the largest", 1.0f, 1.0f, {80}, 1.0f},
        {"closer past the smallest", 0.55f, 1.0f, {40}, 0.55f},
        {"wider within a larger range", 1.0f, 1.5f, {100}, 1.0f + 40 / kDiagonal},
        // The refused widening is not kept for later: only the last 10 closer count.
        {"refused, then closer", 1.0f, 1.0f, {80, 70}, 1.0f - 10 / kDiagonal},
        {"step by step down to the smallest", 0.6f, 1.0f, {50, 40, 30, 20, 10}, 0.6f - 10 / kDiagonal},
    };
    for (const Case& c : cases) {
        sprite->setScale(c.startScale);
        sprite->setMaxScale(c.maxScale);
        pinch(60, c.distances);
        EXPECT_NEAR(sprite->getScale(), c.scale, 1e-4f) << c.name;
        EXPECT_EQ(sprite->getRotation(), 0) << c.name;
        expectAt(sprite->getPosition(), kCentre, c.name);
        up(1, kCentre);
        up(0, kCentre);
    }
}

TEST_F(MultiSpriteTest, TwoFingersTurnTheSpriteWithThemAndAThirdDoesNothing)
{
    const Vec2 pivot = kCentre - Vec2{20, 0};
    down(0, pivot);
    down(1, pivot + Vec2{40, 0});
    // The second finger goes 30 degrees counter-clockwise round the first: node rotations are clockwise.
    moveTo(1, onCircle(pivot, 40, 30));
    EXPECT_NEAR(sprite->getRotation(), -30, 1e-3f);
    moveTo(1, onCircle(pivot, 40, -15));
    EXPECT_NEAR(sprite->getRotation(), 15, 1e-3f);
    EXPECT_NEAR(sprite->getScale(), 1.0f, 1e-4f);

    down(2, kCentre + Vec2{30, 30});
    moveTo(2, kCentre + Vec2{-100, 200});
    EXPECT_NEAR(sprite->getRotation(), 15, 1e-3f);
    EXPECT_NEAR(sprite->getScale(), 1.0f, 1e-4f);
    expectAt(sprite->getPosition(), kCentre, "a third finger");
}

TEST_F(MultiSpriteTest, TheCentreStaysInTheMoveRectangleStepByStepAndMayComeBackAtOnce)
{
    struct Case {
        const char* name;
        Rect moveRect;
        Vec2 step;
        Vec2 stopped;  // after five steps
    } cases[] = {
        {"right, window", {0, 0, 640, 960}, {150, 0}, {621, 480}},
        {"left, window", {0, 0, 640, 960}, {-150, 0}, {21, 480}},
        {"up, window", {0, 0, 640, 960}, {0, 150}, {321, 930}},
        {"down, window", {0, 0, 640, 960}, {0, -150}, {321, 30}},
        {"right, small rectangle", {200, 400, 250, 200}, {40, 0}, {441, 480}},
        {"down, small rectangle onto its edge", {200, 400, 250, 200}, {0, -40}, {321, 400}},
    };
    for (const Case& c : cases) {
        sprite->setPosition(kCentre);
        sprite->setMoveRect(c.moveRect);
        startMoving();
        Vec2 finger = kCentre + Vec2{1, 0};
        for (int i = 0; i < 5; ++i)
            moveTo(0, finger = finger + c.step);
        expectAt(sprite->getPosition(), c.stopped, c.name);
        // Going back is allowed on the first step, though the finger is far beyond the sprite.
        moveTo(0, finger - c.step * 0.5f);
        expectAt(sprite->getPosition(), c.stopped - c.step * 0.5f, std::string(c.name) + ", back");
        up(0, finger);
    }

    // Standing above the rectangle: it may go sideways and come nearer, but not go further.
    sprite->setPosition(kCentre);
    sprite->setMoveRect({0, 0, 640, 400});
    startMoving();
    expectAt(sprite->getPosition(), kCentre + Vec2{1, 0}, "sideways above");
    moveTo(0, kCentre + Vec2{1, 20});
    expectAt(sprite->getPosition(), kCentre + Vec2{1, 0}, "further up");
    moveTo(0, kCentre + Vec2{1, -10});
    expectAt(sprite->getPosition(), kCentre + Vec2{1, -30}, "nearer, still above");
}

TEST_F(MultiSpriteTest, WithALimitEveryPointOfThePolygonMustStayInside)
{
    enum Gesture { MOVE_WITHIN, MOVE_OUT, GROW, TURN };
    struct Case {
        const char* name;
        bool centrePolygon;
        Gesture gesture;
        bool allowed;
    } cases[] = {
        {"own rectangle, move within", false, MOVE_WITHIN, true},
        {"own rectangle, move out", false, MOVE_OUT, false},
        {"own rectangle, grow", false, GROW, false},
        {"own rectangle, turn", false, TURN, false},
        // The room's wall decorations: only the centre must stay inside.
        {"centre point, move within", true, MOVE_WITHIN, true},
        {"centre point, move out", true, MOVE_OUT, false},
        {"centre point, grow", true, GROW, true},
        {"centre point, turn", true, TURN, true},
    };
    for (const Case& c : cases) {
        sprite->setPosition(kCentre);
        sprite->setScale(0.8f);
        sprite->setMaxScale(1.5f);
        sprite->setRotation(0);
        // 10 points of room on each side of the 80 x 64 sticker.
        sprite->setLimit(ZqRect::create({270, 438, 100, 84}));
        sprite->setPolygon(c.centrePolygon ? ZqPolygon::create({{50, 40}}) : ZqRect::create({0, 0, 100, 80}));
        Vec2 before = kCentre, after = kCentre;
        float scale = 0.8f, rotation = 0;
        switch (c.gesture) {
        case MOVE_WITHIN:
        case MOVE_OUT:
            startMoving();
            before = kCentre + Vec2{1, 0};
            after = kCentre + Vec2{c.gesture == MOVE_WITHIN ? 9.f : 61.f, 0};
            moveTo(0, after);
            break;
        case GROW:
            pinch(60, {100});
            scale = 0.8f + 40 / kDiagonal;
            break;
        case TURN:
            down(0, kCentre - Vec2{20, 0});
            down(1, kCentre + Vec2{20, 0});
            moveTo(1, onCircle(kCentre - Vec2{20, 0}, 40, 45));
            rotation = -45;
            break;
        }
        up(0, kCentre);
        up(1, kCentre);
        if (!c.allowed) {
            after = before;
            scale = 0.8f;
            rotation = 0;
        }
        expectAt(sprite->getPosition(), after, c.name);
        EXPECT_NEAR(sprite->getScale(), scale, 1e-4f) << c.name;
        EXPECT_NEAR(sprite->getRotation(), rotation, 1e-3f) << c.name;
    }
}

// Eight moves of 3 points from near the right edge, far from the centre, each turning by
// `turn` radians from the one before: six samples, the seventh judges the drag, one more after.
std::vector<Vec2> bentDrag(float turn)
{
    std::vector<Vec2> path{kCentre + Vec2{40, 0}};
    for (int i = 0; i < 8; ++i)
        path.push_back(path.back() + Vec2{0, 3}.rotateByAngle({}, turn * static_cast<float>(i)));
    return path;
}

TEST_F(MultiSpriteTest, StraightDragsMoveCurvedDragsTurnAndDragsFromTheCentreMoveAtOnce)
{
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // going down at the first point
        bool moves;
    } cases[] = {
        {"straight", bentDrag(0), true},
        {"turning 0.2 in all", bentDrag(0.05f), true},
        {"turning 0.28 in all", bentDrag(0.07f), false},
        {"turning -0.28 in all", bentDrag(-0.07f), false},
        // Turns one way and the other cancel out.
        {"zigzag", {kCentre + Vec2{40, 0}, kCentre + Vec2{41, 3}, kCentre + Vec2{40, 6}, kCentre + Vec2{41, 9},
                    kCentre + Vec2{40, 12}, kCentre + Vec2{41, 15}, kCentre + Vec2{40, 18}, kCentre + Vec2{41, 21},
                    kCentre + Vec2{40, 24}},
         true},
        {"round the centre", {onCircle(kCentre, 40, 0), onCircle(kCentre, 40, 10), onCircle(kCentre, 40, 20),
                              onCircle(kCentre, 40, 30), onCircle(kCentre, 40, 40), onCircle(kCentre, 40, 50),
                              onCircle(kCentre, 40, 60), onCircle(kCentre, 40, 70)},
         false},
    };
    for (const Case& c : cases) {
        sprite->setPosition(kCentre);
        sprite->setRotation(0);
        down(0, c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i)
            moveTo(0, c.path[i]);
        if (c.moves) {
            // By the displacement since the first sample, then since the previous location.
            expectAt(sprite->getPosition(), kCentre + (c.path.back() - c.path[1]), c.name);
            EXPECT_EQ(sprite->getRotation(), 0) << c.name;
        } else {
            expectAt(sprite->getPosition(), kCentre, c.name);
            EXPECT_NE(sprite->getRotation(), 0) << c.name;
        }
        up(0, c.path.back());
    }

    // From near the centre the first move already moves the sprite.
    sprite->setPosition(kCentre);
    down(0, kCentre + Vec2{5, 0});
    moveTo(0, kCentre + Vec2{8, 3});
    expectAt(sprite->getPosition(), kCentre + Vec2{3, 3}, "from the centre");
}

TEST_F(MultiSpriteTest, TheSpriteStaysStillWhileTheDragIsJudgedAndEveryNewDragIsJudgedAfresh)
{
    // Six samples round the centre: nothing yet; the seventh location turns the sprite.
    down(0, onCircle(kCentre, 40, 0));
    for (int degrees = 10; degrees <= 60; degrees += 10) {
        moveTo(0, onCircle(kCentre, 40, static_cast<float>(degrees)));
        EXPECT_EQ(sprite->getRotation(), 0) << degrees;
        expectAt(sprite->getPosition(), kCentre, "judging");
    }
    moveTo(0, onCircle(kCentre, 40, 75));
    EXPECT_NEAR(sprite->getRotation(), -15, 1e-3f);
    up(0, onCircle(kCentre, 40, 75));

    // The next drag, from the centre, moves.
    startMoving();
    moveTo(0, kCentre + Vec2{21, 10});
    expectAt(sprite->getPosition(), kCentre + Vec2{21, 10}, "a new drag");
    EXPECT_NEAR(sprite->getRotation(), -15, 1e-3f);
}

TEST_F(MultiSpriteTest, OnlyTheFirstFingerMustGoDownInTheFocusRectangle)
{
    // The lower-left 20 x 20 of the sticker, whose corner is at (270, 440).
    sprite->setFocusrect({0, 0, 20, 20});
    down(0, kCentre);
    moveTo(0, kCentre + Vec2{1, 0});
    moveTo(0, kCentre + Vec2{30, 0});
    expectAt(sprite->getPosition(), kCentre, "outside the focus rectangle");
    up(0, kCentre + Vec2{30, 0});

    const Vec2 corner{280, 450};
    down(0, corner);
    down(1, corner + Vec2{200, 0});  // far outside the sticker
    moveTo(1, corner + Vec2{180, 0});
    EXPECT_NEAR(sprite->getScale(), 1.0f - 20 / kDiagonal, 1e-4f);
}

TEST_F(MultiSpriteTest, WhenTheSecondFingerLiftsTheFirstGoesOnFromWhereItIs)
{
    struct Case {
        const char* name;
        bool thirdFinger;
    } cases[] = {{"two fingers", false}, {"a third finger stays ignored", true}};
    for (const Case& c : cases) {
        sprite->setPosition(kCentre);
        sprite->setScale(1);
        startMoving();
        const Vec2 moved = kCentre + Vec2{1, 0};
        down(1, kCentre + Vec2{41, 0});
        if (c.thirdFinger)
            down(2, kCentre + Vec2{-30, 20});
        moveTo(1, kCentre + Vec2{31, 0});
        const float pinched = 1.0f - 10 / kDiagonal;
        EXPECT_NEAR(sprite->getScale(), pinched, 1e-4f) << c.name;
        up(1, kCentre + Vec2{31, 0});
        if (c.thirdFinger) {
            moveTo(2, kCentre + Vec2{-60, 40});
            expectAt(sprite->getPosition(), moved, "the third finger moving");
        }
        moveTo(0, kCentre + Vec2{11, -5});
        expectAt(sprite->getPosition(), moved + Vec2{10, -5}, c.name);
        EXPECT_NEAR(sprite->getScale(), pinched, 1e-4f) << c.name;
        up(0, kCentre);
        if (c.thirdFinger)
            up(2, kCentre);
    }
}

TEST_F(MultiSpriteTest, AFingerDownWhileTheSpriteChangesParentIsForgotten)
{
    down(0, kCentre);
    // As scenes do when a sticker lands: its listener is taken away and the lift goes unheard.
    stage::Node* container = scene.addNode({640, 960}, {0, 0}, {0, 0});
    sprite->retain();
    sprite->removeFromParent();
    container->addChild(sprite);
    sprite->release();
    up(0, kCentre);

    // A new finger is the first again: it drags, it does not pinch with the lost one.
    startMoving();
    moveTo(0, kCentre + Vec2{11, 0});
    expectAt(sprite->getPosition(), kCentre + Vec2{11, 0}, "dragged");
    EXPECT_EQ(sprite->getScale(), 1.0f);
}

TEST_F(MultiSpriteTest, ResetGoesBackToWhereTheSpriteStoodBeforeItsFirstTouch)
{
    sprite->setAnchorPoint({0.25f, 0.5f});
    sprite->setPosition(kCentre);
    sprite->setScale(0.9f);
    // Nothing saved before the first touch.
    sprite->resetSprite();
    expectAt(sprite->getPosition(), kCentre, "untouched");
    EXPECT_EQ(sprite->getScale(), 0.9f);

    down(0, kCentre);
    moveTo(0, kCentre + Vec2{1, 0});
    moveTo(0, kCentre + Vec2{60, -40});
    up(0, kCentre + Vec2{60, -40});
    pinch(60, {50});
    up(1, kCentre);
    up(0, kCentre);
    sprite->setRotation(33);
    sprite->setAnchorPoint({0.5f, 0.5f});
    // A later drag does not move the saved place.
    startMoving();
    moveTo(0, kCentre + Vec2{-50, 0});
    up(0, kCentre);

    // Moved into a container elsewhere, as scenes do after a sticker lands.
    stage::Node* container = scene.addNode({300, 300}, {0, 0}, {100, 50});
    container->setScale(2);
    sprite->retain();
    sprite->removeFromParent();
    container->addChild(sprite);
    sprite->release();

    sprite->resetSprite();
    expectAt(container->convertToWorldSpace(sprite->getPosition()), kCentre, "world position");
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.25f, 0.5f));
    EXPECT_EQ(sprite->getScale(), 0.9f);
    EXPECT_EQ(sprite->getRotation(), 0);
}

}  // namespace
