// The drag component with real fingers on a running scene: spring-back on a miss, the first of
// overlapping targets, the piece left on top after a drop, staying inside targets, tracking the
// target underneath, free moves, cancels and the resting finger.

#include "component/TouchMoveComponent.h"
#include "component/ZqPolygon.h"
#include "component/ZqRect.h"

#include "ComponentEventLog.h"
#include "support/RunningLayer.h"

#include "scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using stage::Node;
using stage::Vec2;
using Names = std::vector<std::string>;

namespace {

// A 40 x 40 piece centred on (100, 100) at z-order 3 between two siblings, with a drag component.
class Drag : public ::testing::Test {
protected:
    // The siblings sit at z-orders 1 and 5, on either side of the piece's 3, so being raised to
    // the top and being put back both show. The log lives on the heap and subscribes here, before
    // a test sends its first touch, so no event is missed.
    Drag()
    {
        scene.addNode({10, 10}, {0.5f, 0.5f}, {600, 900})->setLocalZOrder(1);
        piece = scene.addNode({40, 40}, {0.5f, 0.5f}, {100, 100});
        piece->setLocalZOrder(3);
        scene.addNode({10, 10}, {0.5f, 0.5f}, {600, 900})->setLocalZOrder(5);
        component = TouchMoveComponent::create();
        piece->addComponent(component);
        log = std::make_unique<ComponentEventLog>(component);
    }

    // Finger down on the piece's centre, moved by `steps`, then lifted where it is.
    void drag(const std::vector<Vec2>& steps)
    {
        // The anchor is the centre, so the piece's origin in world space is where the finger
        // lands. Steps add up: {10, 0} then {10, 10} from (100, 100) touch (110, 100) and (120,
        // 110).
        Vec2 finger = piece->convertToWorldSpaceAR({0, 0});
        scene.stage().touchDown(0, finger);
        for (const Vec2& step : steps)
            scene.stage().touchMove(0, finger += step);
        scene.stage().touchUp(0, finger);
    }
    bool isTopChild() const { return scene.layer()->getChildren().back() == piece; }

    RunningLayer scene;
    Node* piece;
    TouchMoveComponent* component;
    std::unique_ptr<ComponentEventLog> log;
};

// The flight takes 12 steps of the stage, a fifth of a second at 60 steps a second. The test looks
// at the piece on both sides of the last step, because position, z-order and the cancel event all
// change only on landing.
TEST_F(Drag, ASpringBackPieceDroppedOutsideEveryTargetFliesBackInAFifthOfASecondThenCancelsOnce)
{
    component->setMoveType(MOVE_SPRING_BACK);
    component->setTarget(ZqRect::create({400, 400, 100, 100}));
    scene.stage().touchDown(0, Vec2{100, 100});
    scene.stage().touchMove(0, Vec2{150, 120});
    EXPECT_EQ(piece->getLocalZOrder(), TouchMoveComponent::kDragZOrder);
    EXPECT_TRUE(isTopChild());
    // The z-order from before the drag is remembered while the piece is raised, and reads 0 again
    // once it has been given back.
    EXPECT_EQ(component->getOldZorder(), 3);
    scene.stage().touchMove(0, Vec2{200, 150});
    EXPECT_EQ(piece->getPosition(), Vec2(200, 150));
    scene.stage().touchUp(0, Vec2{200, 150});
    EXPECT_EQ(component->getOrnagnalPos(), Vec2(100, 100));

    // One step short of landing: the piece has left the drop point's control but is still raised,
    // and nothing has been reported.
    scene.stage().step(11);
    EXPECT_EQ(log->count(ComponentTouchCancle), 0);
    EXPECT_NE(piece->getPosition(), Vec2(100, 100));
    EXPECT_EQ(piece->getLocalZOrder(), TouchMoveComponent::kDragZOrder);
    scene.stage().step(1);
    EXPECT_EQ(piece->getPosition(), Vec2(100, 100));
    EXPECT_EQ(piece->getLocalZOrder(), 3);
    EXPECT_EQ(component->getOldZorder(), 0);
    // A further 60 steps would expose a second cancel or a late move.
    scene.stage().step(60);
    EXPECT_EQ(log->names(), (Names{ComponentTouchBegan, ComponentTouchMove, ComponentTouchMove, ComponentTouchCancle}));
    // Moves carry the finger's step, not its position: (100, 100) to (150, 120) gives (50, 20),
    // then on to (200, 150) gives (50, 30).
    EXPECT_EQ(log->points(ComponentTouchMove), (std::vector<Vec2>{{50, 20}, {50, 30}}));
    EXPECT_EQ(piece->getPosition(), Vec2(100, 100));

    // The next miss flies back to the same start, from wherever the piece was picked up.
    drag({{0, 200}});
    scene.stage().step(12);
    EXPECT_EQ(piece->getPosition(), Vec2(100, 100));
    EXPECT_EQ(log->count(ComponentTouchCancle), 2);
}

// The targets span x 200 to 400 and 300 to 500, so they share 300 to 400. The piece starts at x
// 100, and the steps land it at 250, 450 and 350.
TEST_F(Drag, ADropOnOverlappingTargetsReportsTheFirstThatHoldsTheCheckPointAndStaysOnTop)
{
    component->setMoveType(MOVE_SPRING_BACK);
    component->setTargets({ZqRect::create({200, 0, 200, 200}), ZqRect::create({300, 0, 200, 200})});
    struct Case {
        Vec2 step;
        int index;
    } cases[] = {
        {{150, 0}, 0},  // only in the first
        {{350, 0}, 1},  // only in the second
        {{250, 0}, 0},  // in both: the first wins
    };
    for (const Case& c : cases) {
        // The previous case left the piece on its target, so both the remembered start and the
        // position go back to (100, 100) before the next drag.
        component->setOrnagnalPos({100, 100});
        piece->setPosition(100, 100);
        log->clear();
        drag({c.step});
        EXPECT_EQ(log->ints(ComponentTouchEnd), std::vector<int>{c.index}) << c.step.x;
        EXPECT_EQ(log->count(ComponentTouchCancle), 0);
        // 30 steps are more than the 12 a flight back needs, so a piece wrongly sent home would
        // have moved by now.
        scene.stage().step(30);
        EXPECT_EQ(piece->getPosition(), Vec2(100, 100) + c.step);  // it stays where it landed
        EXPECT_EQ(piece->getLocalZOrder(), TouchMoveComponent::kDragZOrder);
        EXPECT_TRUE(isTopChild());
        EXPECT_EQ(component->getOldZorder(), 0);
    }
}

// The finger and the piece's centre end at y 290, below the target's lower edge at 300. Only the
// check point, at 310, is inside, so index 0 can come from nothing else.
TEST_F(Drag, TheCheckPointDecidesTheDropNotTheFinger)
{
    component->setMoveType(MOVE_SPRING_BACK);
    component->setTarget(ZqRect::create({0, 300, 640, 100}));
    component->setCheckPoint({0.5f, 1.0f});  // the top edge's middle, 20 above the centre
    // The argument is a position for the piece to be tried at; the piece itself is still at (100,
    // 100) here.
    EXPECT_EQ(component->getCheckPointInPoints({100, 290}), Vec2(100, 310));
    drag({{0, 190}});  // centre at 290, top at 310
    EXPECT_EQ(log->ints(ComponentTouchEnd), std::vector<int>{0});
    EXPECT_TRUE(component->checkInlimit());
}

// The check polygon is 400 wide and the target 300, so no position can fit and each move is
// refused.
TEST_F(Drag, APieceThatMustStayInsideWithACheckPolygonTooBigForEveryTargetNeverMoves)
{
    component->setMoveType(MOVE_INSIDE_TARGETS);
    component->setBrintTop(false);
    component->setTarget(ZqRect::create({0, 0, 300, 300}));
    component->setCheckPolygon(ZqPolygon::create({{-200, -200}, {200, -200}, {200, 200}, {-200, 200}}));
    drag({{10, 0}, {10, 10}, {-5, 0}});
    EXPECT_EQ(piece->getPosition(), Vec2(100, 100));
    EXPECT_EQ(log->count(ComponentTouchMove), 0);
    // ComponentTouchMoveALL reports the finger's steps even when the piece is held back, while
    // ComponentTouchMove is sent only when it really moves.
    EXPECT_EQ(log->points(ComponentTouchMoveALL), (std::vector<Vec2>{{10, 0}, {10, 10}, {-5, 0}}));
    EXPECT_EQ(log->names().back(), ComponentTouchEnd);
    EXPECT_EQ(piece->getLocalZOrder(), 3);  // not brought to the top

    // A polygon that fits lets the piece's anchor follow the finger while the polygon stays in.
    component->setCheckPolygon(ZqPolygon::create({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}));
    log->clear();
    // The finger goes down 10 right and 5 above the centre. The piece still lands exactly on (200,
    // 200), so it takes the finger's place rather than adding the finger's step, which would give
    // (190, 195).
    scene.stage().touchDown(0, Vec2{110, 105});
    scene.stage().touchMove(0, Vec2{200, 200});
    EXPECT_EQ(piece->getPosition(), Vec2(200, 200));
    // At x 290 the polygon would reach 310, past the target's edge at 300.
    scene.stage().touchMove(0, Vec2{290, 200});  // the right edge would leave the target
    EXPECT_EQ(piece->getPosition(), Vec2(200, 200));
    scene.stage().touchUp(0, Vec2{290, 200});
    EXPECT_EQ(log->count(ComponentTouchMove), 1);
    EXPECT_EQ(log->count(ComponentTouchMoveALL), 2);
}

// Each move is judged by where it would put the piece, not by the way there, so a finger can carry
// it across the gap between two targets.
TEST_F(Drag, APieceThatMustStayInsideWithACheckPointMovesOnlyWhereThePointWouldBeIn)
{
    component->setMoveType(MOVE_INSIDE_TARGETS);
    component->setTargets({ZqRect::create({0, 0, 300, 300}), ZqRect::create({400, 0, 100, 100})});
    const struct {
        Vec2 finger;
        Vec2 position;
    } moves[] = {
        {{150, 150}, {150, 150}},
        {{350, 150}, {150, 150}},  // between the targets: stays
        {{450, 50}, {450, 50}},    // into the second target at once
        {{450, 150}, {450, 50}},
    };
    // Of the four moves, the second falls in the gap between x 300 and 400 and the last is above
    // the second target's top at y 100. Those two leave the piece where it was, hence two move
    // events against four of the other kind.
    scene.stage().touchDown(0, Vec2{100, 100});
    for (const auto& move : moves) {
        scene.stage().touchMove(0, move.finger);
        EXPECT_EQ(piece->getPosition(), move.position) << move.finger.x << "," << move.finger.y;
    }
    scene.stage().touchUp(0, Vec2{450, 150});
    EXPECT_EQ(log->count(ComponentTouchMove), 2);
    EXPECT_EQ(log->count(ComponentTouchMoveALL), 4);
    EXPECT_EQ(component->getOldZorder(), 0);  // forgotten at the end, the piece stays on top
    EXPECT_EQ(piece->getLocalZOrder(), TouchMoveComponent::kDragZOrder);
}

// Tracking does not hold the piece back: it follows the finger off the targets too, and -1 stands
// for no target underneath.
TEST_F(Drag, ATrackingPieceReportsTheTargetUnderItOnEveryMoveAndAtTheEnd)
{
    component->setMoveType(MOVE_TRACK_TARGET);
    component->setTargets({ZqRect::create({200, 0, 100, 300}), ZqRect::create({400, 0, 100, 300})});
    scene.stage().touchDown(0, Vec2{95, 110});
    // The x values 250, 350 and 450 lie in the first target, between the two, and in the second.
    // The last finger changes only y and reports index 1 again, so reports are not limited to
    // changes of target.
    const Vec2 fingers[] = {{250, 100}, {350, 100}, {450, 100}, {450, 200}};
    for (const Vec2& finger : fingers) {
        scene.stage().touchMove(0, finger);
        EXPECT_EQ(piece->getPosition(), finger);  // the anchor sits under the finger
    }
    scene.stage().touchUp(0, Vec2{450, 200});
    EXPECT_EQ(log->ints(ComponentTouchMoveInRect), (std::vector<int>{0, -1, 1, 1}));
    EXPECT_EQ(log->ints(ComponentTouchEnd), std::vector<int>{1});
    EXPECT_EQ(component->getOldZorder(), 0);

    // Ending off every target reports -1 and keeps the old z-order for later.
    log->clear();
    // The drop on a target left the piece at the drag z-order; 3 is set again so that the next
    // drag has a distinct value to remember.
    piece->setLocalZOrder(3);
    // From (450, 200) the piece goes to (450, 500), above both targets, which end at y 300.
    drag({{0, 300}});
    EXPECT_EQ(log->ints(ComponentTouchEnd), std::vector<int>{-1});
    EXPECT_EQ(component->getOldZorder(), 3);
}

// The parent is at (200, 300) with scale 2, so the small piece's (50, 50) is (300, 400) in the
// world. World and parent distances differ by a factor of two, which shows which space each value
// is in.
TEST_F(Drag, AFreePieceFollowsTheFingerInItsParentsSpaceAndACancelPutsItBackInItsLayer)
{
    Node* parent = scene.addNode({0, 0}, {0, 0}, {200, 300});
    parent->setScale(2);
    Node* sibling = scene.addNode({10, 10}, {0, 0}, {0, 0}, parent);
    Node* small = scene.addNode({20, 20}, {0.5f, 0.5f}, {50, 50}, parent);  // covers (280, 380)-(320, 420)
    sibling->setLocalZOrder(2);
    TouchMoveComponent* free = TouchMoveComponent::create();
    EXPECT_EQ(free->getMoveType(), MOVE_FREE);
    small->addComponent(free);
    ComponentEventLog freeLog(free);

    scene.stage().touchDown(0, Vec2{300, 400});
    scene.stage().touchMove(0, Vec2{340, 400});
    // The finger moved 40 in the world, which is 20 in the parent, so x goes from 50 to 70. The
    // event logged below still carries the world step, (40, 0).
    EXPECT_EQ(small->getPosition(), Vec2(70, 50));
    EXPECT_EQ(small->getLocalZOrder(), TouchMoveComponent::kDragZOrder);
    scene.stage().touchCancel(0, Vec2{340, 400});
    EXPECT_EQ(small->getLocalZOrder(), 0);
    EXPECT_EQ(small->getPosition(), Vec2(70, 50));  // only spring-back pieces fly back
    EXPECT_EQ(freeLog.names(), (Names{ComponentTouchBegan, ComponentTouchMove, ComponentTouchCancle}));
    EXPECT_EQ(freeLog.points(ComponentTouchMove), std::vector<Vec2>{Vec2(40, 0)});

    // A touch that begins outside the piece is not its own.
    scene.stage().touchDown(0, Vec2{300, 300});
    // The piece is now centred on (340, 400) and covers y 380 to 420, so a touch at y 300 misses
    // it and the count of begun touches stays at 1.
    scene.stage().touchMove(0, Vec2{310, 300});
    scene.stage().touchUp(0, Vec2{310, 300});
    EXPECT_EQ(freeLog.count(ComponentTouchBegan), 1);
}

// A cancelled touch takes the same way home as a missed drop: the cancel event waits for the
// landing, 12 steps later, instead of following the touch at once.
TEST_F(Drag, ACancelledSpringBackDragFliesBackToo)
{
    component->setMoveType(MOVE_SPRING_BACK);
    component->setTarget(ZqRect::create({100, 100, 1, 1}));
    scene.stage().touchDown(0, Vec2{100, 100});
    scene.stage().touchMove(0, Vec2{100, 200});
    scene.stage().touchCancel(0, Vec2{100, 200});
    EXPECT_EQ(log->count(ComponentTouchCancle), 0);
    scene.stage().step(12);
    EXPECT_EQ(piece->getPosition(), Vec2(100, 100));
    EXPECT_EQ(piece->getLocalZOrder(), 3);
    EXPECT_EQ(log->count(ComponentTouchCancle), 1);
}

// A step of 3 starts the resting timer, which runs out on the 24th step of the stage, 0.4 seconds
// at 60 steps a second. It does not repeat while the finger stays still.
TEST_F(Drag, AFingerRestingAfterAShortStepIsReportedOnce)
{
    scene.stage().touchDown(0, Vec2{100, 100});
    scene.stage().touchMove(0, Vec2{103, 100});
    scene.stage().step(23);
    EXPECT_EQ(log->count(ComponentTouchMoveStand), 0);
    scene.stage().step(1);
    EXPECT_EQ(log->count(ComponentTouchMoveStand), 1);
    scene.stage().step(60);
    EXPECT_EQ(log->count(ComponentTouchMoveStand), 1);

    // A long step stops the timer, and lifting the finger too.
    scene.stage().touchMove(0, Vec2{105, 100});
    // The move to 105 is a short step of 2, and this one of 45 stops the timer. The step of 1 to
    // 151 is short again, so there it is the lifted finger that has to stop it.
    scene.stage().touchMove(0, Vec2{150, 100});
    scene.stage().step(60);
    scene.stage().touchMove(0, Vec2{151, 100});
    scene.stage().touchUp(0, Vec2{151, 100});
    scene.stage().step(60);
    EXPECT_EQ(log->count(ComponentTouchMoveStand), 1);
}

// The squares are nested from the same corner, so the point alone tells which ones are candidates:
// (15, 15) is outside the first, (5, 5) is in all three, (50, 5) in none.
TEST_F(Drag, TargetsAreKeptInOrderAndRemovedByIndexOrByPolygon)
{
    ZqRect* first = ZqRect::create({0, 0, 10, 10});
    ZqRect* second = ZqRect::create({0, 0, 20, 20});
    ZqRect* third = ZqRect::create({0, 0, 30, 30});
    component->setTargets({first, second, third});
    EXPECT_EQ(component->getTargetIndex({15, 15}), 1);
    EXPECT_EQ(component->getTargetIndex({5, 5}), 0);
    EXPECT_EQ(component->getTargetIndex({50, 5}), -1);
    component->removeTargets(0);
    // Index 7 is out of range and `first` has already been taken out by index, so neither this
    // call nor the next changes the list.
    component->removeTargets(7);
    component->removeTargets(first);
    // Indices close up after a removal: 0 now means `second`, and after the next removal it means
    // `third`.
    EXPECT_EQ(component->getTargetIndex({5, 5}), 0);
    component->removeTargets(second);
    EXPECT_EQ(component->getTargetIndex({5, 5}), 0);
    EXPECT_EQ(component->getTargets().size(), 1u);
    EXPECT_EQ(component->getTargets()[0], third);
}

}  // namespace
