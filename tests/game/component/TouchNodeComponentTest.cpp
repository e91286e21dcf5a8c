// Touch components that do not move their owner, driven by fingers on a running scene: what they
// claim, how a touch ends, the resting finger, and the line component's projection.

#include "component/TouchLineComonent.h"
#include "component/TouchNodeComponent.h"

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

// Two overlapping owners share one scene, and a touch goes to the topmost component whose owner
// contains the point. Whatever that one does not claim falls to the node below.
TEST(TouchNodeComponent, OnlyTouchesBeginningInsideTheOwnerAreClaimedTheRestReachTheNodeBelow)
{
    RunningLayer scene;
    Node* below = scene.addNode({400, 400}, {0, 0}, {0, 0});
    Node* above = scene.addNode({100, 100}, {0.5f, 0.5f}, {200, 200});
    above->setScale(2);  // covers (100, 100)-(300, 300)
    TouchNodeComponent* lower = TouchNodeComponent::create();
    TouchNodeComponent* upper = TouchNodeComponent::create();
    below->addComponent(lower);
    above->addComponent(upper);
    ComponentEventLog lowerLog(lower), upperLog(upper);

    // The points are chosen around the scaled rectangle. Unscaled, the upper node would cover
    // (150, 150)-(250, 250), so (120, 280) would miss it; claiming that point shows that the
    // owner's scale enters the hit test. The other two lie 10 units past an edge or a corner.
    struct Case {
        Vec2 point;
        int upperBegan, lowerBegan;
    } cases[] = {
        {{120, 280}, 1, 0},  // inside the scaled node
        {{310, 200}, 0, 1},  // outside it, still on the node below
        {{90, 90}, 0, 1},
    };
    for (const Case& c : cases) {
        // Both logs start empty for each point, so the counts belong to one touch.
        upperLog.clear();
        lowerLog.clear();
        scene.stage().touchDown(0, c.point);
        EXPECT_EQ(upperLog.count(ComponentTouchBegan), c.upperBegan) << c.point.x << "," << c.point.y;
        EXPECT_EQ(lowerLog.count(ComponentTouchBegan), c.lowerBegan) << c.point.x << "," << c.point.y;
        // Finger 0 is lifted before the next case puts it down again.
        scene.stage().touchUp(0, c.point);
    }
    // The later two touches began outside the upper node, so its location is still that of the
    // first case, the last touch it claimed.
    EXPECT_EQ(upper->getLocationPoint(), Vec2(120, 280));
}

// Follows one finger through down, move and release. The owner is 100 x 100 at the origin, so a
// lift at x = 150 is outside and turns the end into a cancel.
TEST(TouchNodeComponent, MovesCarryTheFingerAndTheEndDependsOnWhereItIsLifted)
{
    struct Case {
        const char* what;
        Vec2 lift;
        bool cancelled;  // touchCancel instead of touchUp
        // The full expected sequence, in order. An extra event fails the case as well as a missing
        // one.
        Names events;
    } cases[] = {
        {"lifted inside", {90, 60}, false, {ComponentTouchBegan, ComponentTouchMove, ComponentTouchEnd}},
        {"lifted outside", {150, 60}, false, {ComponentTouchBegan, ComponentTouchMove, ComponentTouchCancle}},
        {"cancelled inside", {90, 60}, true, {ComponentTouchBegan, ComponentTouchMove, ComponentTouchCancle}},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps a touch or timer of one case out of the next.
        RunningLayer scene;
        Node* owner = scene.addNode({100, 100}, {0, 0}, {0, 0});
        TouchNodeComponent* component = TouchNodeComponent::create();
        owner->addComponent(component);
        ComponentEventLog log(component);

        scene.stage().touchDown(0, Vec2{50, 50});
        // No frame is stepped between the move and the lift, so the resting report, which needs
        // time to pass, cannot slip into the log.
        scene.stage().touchMove(0, Vec2{70, 55});
        if (c.cancelled)
            scene.stage().touchCancel(0, c.lift);
        else
            scene.stage().touchUp(0, c.lift);
        EXPECT_EQ(log.names(), c.events) << c.what;
        // The lift happens at another point than the last move, for example (90, 60) after (70,
        // 55), yet it adds no second move event.
        EXPECT_EQ(log.points(ComponentTouchMove), std::vector<Vec2>{Vec2(70, 55)}) << c.what;
        // The point is compared for a normal end; for the cancelled cases the order of events is
        // what counts.
        if (c.events.back() == ComponentTouchEnd) {
            EXPECT_EQ(log.points(ComponentTouchEnd), std::vector<Vec2>{c.lift}) << c.what;
        }
        EXPECT_EQ(owner->getPosition(), Vec2(0, 0)) << c.what;  // it never moves its owner
    }
}

// A frame is 1/60 second here, so four tenths of a second are 24 frames. A step of 2 units starts
// the timer, one of about 20 does not, and a long step that follows a short one stops it.
TEST(TouchNodeComponent, AFingerRestingAfterAShortStepIsReportedOnceAfterFourTenthsOfASecond)
{
    struct Step {
        Vec2 moveTo;
        int framesAfter;
    };
    // In the second case the finger moves again at frame 10. If that restarted the timer, the
    // report would come at frame 34; the expected 24 says that the first step's timer keeps
    // running.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool lift;       // lifted after the steps
        int restFrame;   // frame after the first step at which the rest is reported, 0 for never
    } cases[] = {
        {"short step, then still", {{{52, 50}, 60}}, false, 24},
        {"two short steps: the first one's timer counts", {{{52, 50}, 10}, {{54, 51}, 50}}, false, 24},
        {"short step, then a long one", {{{52, 50}, 10}, {{70, 50}, 50}}, false, 0},
        {"long step only", {{{70, 50}, 60}}, false, 0},
        {"lifted before the moment", {{{52, 50}, 10}}, true, 0},
    };
    for (const Case& c : cases) {
        RunningLayer scene;
        Node* owner = scene.addNode({100, 100}, {0, 0}, {0, 0});
        TouchNodeComponent* component = TouchNodeComponent::create();
        owner->addComponent(component);
        ComponentEventLog log(component);
        // Frames count from 1 while the stage steps, so a restedAt of 0 can stand for "not
        // reported".
        int frame = 0, restedAt = 0;
        // The callback reads the frame counter by reference and so records the moment of the
        // report. It is added beside the log, which does the counting.
        component->addListners(ComponentTouchMoveStand, [&](ZqComponent*, OperateListner*) { restedAt = frame; });

        scene.stage().touchDown(0, Vec2{50, 50});
        for (const Step& step : c.steps) {
            scene.stage().touchMove(0, step.moveTo);
            for (int i = 0; i < step.framesAfter; ++i) {
                // Counted up before the step, because the callback runs inside step(). The other
                // way round, the report at frame 24 would be recorded as 23.
                ++frame;
                scene.stage().step();
            }
        }
        if (c.lift) {
            scene.stage().touchUp(0, c.steps.back().moveTo);
            // Runs well past the moment the timer would have fired. The counter stands still here,
            // so a late report would leave 10 in restedAt and fail the comparison with 0.
            scene.stage().step(60);
        }
        EXPECT_EQ(restedAt, c.restFrame) << c.what;
        // The frame alone would not show a repeated report that comes within the same frame; the
        // count does.
        EXPECT_EQ(log.count(ComponentTouchMoveStand), c.restFrame ? 1 : 0) << c.what;
    }
}

// Both owners cover the same square and the upper one is switched off, so the lower one gets the
// whole touch.
TEST(TouchNodeComponent, ADisabledComponentHearsNothingAndLetsTouchesThrough)
{
    RunningLayer scene;
    Node* below = scene.addNode({100, 100}, {0, 0}, {0, 0});
    Node* above = scene.addNode({100, 100}, {0, 0}, {0, 0});
    TouchNodeComponent* lower = TouchNodeComponent::create();
    TouchNodeComponent* upper = TouchNodeComponent::create();
    below->addComponent(lower);
    above->addComponent(upper);
    ComponentEventLog lowerLog(lower), upperLog(upper);

    upper->setEnabled(false);
    scene.stage().touchDown(0, Vec2{50, 50});
    scene.stage().touchMove(0, Vec2{51, 50});
    // 30 frames are more than the 24 the resting report needs, and the move before was a short
    // step of 1 unit, so the lower log holds the report between move and end.
    scene.stage().step(30);
    scene.stage().touchUp(0, Vec2{51, 50});
    EXPECT_TRUE(upperLog.entries().empty());
    EXPECT_EQ(lowerLog.names(), (Names{ComponentTouchBegan, ComponentTouchMove, ComponentTouchMoveStand, ComponentTouchEnd}));

    // Switched off in the middle of a touch: the rest of that touch is not heard either.
    upper->setEnabled(true);
    upperLog.clear();
    scene.stage().touchDown(0, Vec2{50, 50});
    upper->setEnabled(false);
    scene.stage().touchUp(0, Vec2{50, 50});
    // Neither an end nor a cancel follows the began. Code that pairs the two cannot count on the
    // second one when a component is disabled in mid-touch.
    EXPECT_EQ(upperLog.names(), Names{ComponentTouchBegan});
}

TEST(TouchNodeComponent, TouchesPassThroughWhenSwallowingIsOff)
{
    RunningLayer scene;
    Node* below = scene.addNode({100, 100}, {0, 0}, {0, 0});
    Node* above = scene.addNode({100, 100}, {0, 0}, {0, 0});
    TouchNodeComponent* lower = TouchNodeComponent::create();
    TouchNodeComponent* upper = TouchNodeComponent::create();
    // The setting has to be kept by the component until it gets a listener, so this must stay
    // ahead of addComponent.
    upper->setSwallowTouches(false);  // before it has a listener
    below->addComponent(lower);
    above->addComponent(upper);
    ComponentEventLog lowerLog(lower), upperLog(upper);

    scene.stage().tap(stage::Vec2{50, 50});
    // Each tap is judged by its end event. The first one reaches both components; the second stops
    // at the upper one, whose count goes to 2 while the lower stays at 1.
    EXPECT_EQ(upperLog.count(ComponentTouchEnd), 1);
    EXPECT_EQ(lowerLog.count(ComponentTouchEnd), 1);

    upper->setSwallowTouches(true);  // applied to the listener it has now
    scene.stage().tap(stage::Vec2{50, 50});
    EXPECT_EQ(upperLog.count(ComponentTouchEnd), 2);
    EXPECT_EQ(lowerLog.count(ComponentTouchEnd), 1);
}

// The first listener destroys the owner's place in the scene while its component is still
// dispatching. The second listener must be called all the same.
TEST(TouchNodeComponent, ACallbackMayTakeThePieceOffTheSceneInTheMiddleOfATouch)
{
    RunningLayer scene;
    Node* owner = scene.addNode({100, 100}, {0, 0}, {0, 0});
    TouchNodeComponent* component = TouchNodeComponent::create();
    owner->addComponent(component);
    int ends = 0;
    component->addListners(ComponentTouchEnd, [&](ZqComponent* from, OperateListner*) {
        ++ends;
        from->getOwner()->removeFromParent();  // the last hold on the piece and its component
    });
    component->addListners(ComponentTouchEnd, [&](ZqComponent* from, OperateListner*) {
        ++ends;
        EXPECT_EQ(from->getOwner(), nullptr);  // gone with its owner, still alive for this dispatch
    });
    // Without this frame, a hold left over from creation could keep the piece alive and the
    // removal below would prove nothing.
    scene.stage().step();  // nothing but the scene holds them now

    scene.stage().tap(Vec2{50, 50});
    // After this tap the raw pointers owner and component may no longer be used; the checks go
    // through the scene and the local counter.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(scene.layer()->getChildrenCount(), 0u);
    scene.stage().tap(Vec2{50, 50});
    EXPECT_EQ(ends, 2);
}

// The expected value is d * (s·d) / (d·d) for direction d and finger step s in the parent's space.
// For d = (0, 2) and s = (3, -8) that is (0, 2) * -16 / 4 = (0, -8), so the length of the
// direction does not matter.
TEST(TouchLineComonent, MovesReportOnlyThePartAlongTheDirectionInTheParentsSpace)
{
    struct Case {
        Vec2 direction;
        float parentScale;
        Vec2 fingerStep;
        Vec2 reported;
    } cases[] = {
        {{1, 0}, 1, {10, 7}, {10, 0}},
        {{1, 0}, 1, {-6, 30}, {-6, 0}},
        {{0, 2}, 1, {3, -8}, {0, -8}},
        {{1, 1}, 1, {4, 0}, {2, 2}},
        {{1, 0}, 2, {10, 6}, {5, 0}},  // a step of the finger is half as long in a doubled parent
        {{0, 0}, 1, {10, 6}, {0, 0}},  // no direction: nothing along it
    };
    for (const Case& c : cases) {
        RunningLayer scene;
        Node* parent = scene.addNode({0, 0}, {0, 0}, {0, 0});
        parent->setScale(c.parentScale);
        // The owner hangs under the scaled parent. At scale 2 the step (10, 6) becomes (5, 3)
        // before the projection leaves (5, 0).
        Node* owner = scene.addNode({100, 100}, {0, 0}, {0, 0}, parent);
        TouchLineComonent* component = TouchLineComonent::create();
        component->setDirection(c.direction);
        owner->addComponent(component);
        ComponentEventLog log(component);

        scene.stage().touchDown(0, Vec2{20, 20});
        scene.stage().touchMove(0, Vec2(20, 20) + c.fingerStep);
        scene.stage().step(60);  // no resting timer on a line
        scene.stage().touchUp(0, Vec2(20, 20) + c.fingerStep);
        const std::vector<Vec2> moves = log.points(ComponentTouchMove);
        // An assertion, since the next lines read the first element.
        ASSERT_EQ(moves.size(), 1u);
        // The points logged for a line's move are distances travelled, not finger positions as
        // with TouchNodeComponent.
        EXPECT_NEAR(moves[0].x, c.reported.x, 1e-4f) << c.direction.x << "," << c.direction.y;
        EXPECT_NEAR(moves[0].y, c.reported.y, 1e-4f) << c.direction.x << "," << c.direction.y;
        EXPECT_EQ(log.count(ComponentTouchMoveStand), 0);
        // All steps leave the finger within the owner, so each touch ends normally instead of
        // being cancelled.
        EXPECT_EQ(log.count(ComponentTouchEnd), 1);
    }
}

}  // namespace
