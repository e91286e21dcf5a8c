// Entrances, exits, delayed calls and the swing, on the exact frame clock.

#include "ActionHelper.h"

#include "support/RunningLayer.h"

#include "core/RefPtr.h"
#include "scene/Node.h"

#include <gtest/gtest.h>

using stage::Node;
using stage::Vec2;

namespace {

// Runs each ActionHelper effect on a node in a fresh RunningLayer and steps the stage frame by
// frame, comparing position, rotation, parent and callback count at chosen frames. Sixty steps
// make one second, so a 0.5 s effect is due on step 30. Tests that need the exact moment look one
// step before it as well. Expected positions follow from the node's size and anchor and the 640 x
// 960 screen.
constexpr float kTolerance = 0.01f;

void expectNear(Vec2 actual, Vec2 expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// One entrance: where the node has to stand right after the call, given its anchor and its
// parent's position. The target stays (320, 480) in the parent's space.
struct StartCase {
    const char* name;
    ActionHelper::ShowDirection direction;
    Vec2 anchor;
    Vec2 parentPosition;
    Vec2 start;  // in the parent's space
};

// 100 x 60 nodes sliding to (320, 480) on a 640 x 960 screen.
TEST(ActionHelper, ShowBackOutStartsJustOffTheEdgeAndEndsAtTheTargetWithTheCallback)
{
    // Off the edge means the whole box is outside, so the anchor decides the distance. With anchor
    // (0.2, 0.7) on 100 x 60, the top start is 960 + 0.7 * 60 = 1002, the bottom -0.3 * 60 = -18,
    // the left -0.8 * 100 = -80 and the right 640 + 0.2 * 100 = 660. A parent at x = 100 turns the
    // world's 690 into 590.
    const StartCase cases[] = {
        {"right_centred", ActionHelper::SHOW_RIGHT, {0.5f, 0.5f}, {0, 0}, {690, 480}},
        {"top", ActionHelper::SHOW_TOP, {0.2f, 0.7f}, {0, 0}, {320, 960 + 42}},
        {"bottom", ActionHelper::SHOW_BOTTOM, {0.2f, 0.7f}, {0, 0}, {320, -18}},
        {"left", ActionHelper::SHOW_LEFT, {0.2f, 0.7f}, {0, 0}, {-80, 480}},
        {"right", ActionHelper::SHOW_RIGHT, {0.2f, 0.7f}, {0, 0}, {660, 480}},
        {"right_in_a_moved_parent", ActionHelper::SHOW_RIGHT, {0.5f, 0.5f}, {100, 200}, {590, 480}},
        {"no_direction_starts_at_the_target", static_cast<ActionHelper::ShowDirection>(7), {0.5f, 0.5f}, {0, 0},
         {320, 480}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunningLayer scene;
        Node* parent = scene.addNode({0, 0}, {0, 0}, c.parentPosition);
        Node* node = scene.addNode({100, 60}, c.anchor, {0, 0}, parent);
        int calls = 0;
        ActionHelper::showBackOut(node, {320, 480}, c.direction, [&] { ++calls; }, 0.5f);
        // Read before any step: the call itself must place the node at its start, or it would show
        // at its old place for a frame.
        expectNear(node->getPosition(), c.start);

        scene.stage().step(29);
        EXPECT_EQ(calls, 0);
        scene.stage().step(1);
        EXPECT_EQ(calls, 1);
        expectNear(node->getPosition(), {320, 480});
    }
}

TEST(ActionHelper, ShowBezierFliesFromTheBottomCornerThroughControlPointsAboveTheTarget)
{
    RunningLayer scene;
    Node* node = scene.addNode({100, 100}, {0.5f, 0.5f}, {0, 0});
    ActionHelper::showBezier(node, {320, 480}, ActionHelper::SHOW_LEFT, nullptr, 1.0f);
    expectNear(node->getPosition(), {-50, -50});
    // Halfway along a cubic with both control points at (135, 630):
    // 0.125 start + 0.75 control + 0.125 end.
    scene.stage().step(30);
    // For y: 0.125 * -50 + 0.75 * 630 + 0.125 * 480 = 526.25.
    expectNear(node->getPosition(), {135, 526.25f}, 0.05f);
    scene.stage().step(30);
    expectNear(node->getPosition(), {320, 480});

    Node* fromRight = scene.addNode({100, 100}, {0.5f, 0.5f}, {0, 0});
    ActionHelper::showBezier(fromRight, {320, 480}, ActionHelper::SHOW_RIGHT, nullptr, 1.0f);
    expectNear(fromRight->getPosition(), {690, -50});

    // With the anchor ignored, the position means the bottom left corner, so clearing the screen
    // takes the full 100 points instead of 50.
    Node* cornerPlaced = scene.addNode({100, 100}, {0.5f, 0.5f}, {0, 0});
    cornerPlaced->setIgnoreAnchorPointForPosition(true);
    ActionHelper::showBezier(cornerPlaced, {320, 480}, ActionHelper::SHOW_LEFT, nullptr, 1.0f);
    expectNear(cornerPlaced->getPosition(), {-100, -100});
}

TEST(ActionHelper, HideSlidesOffAndRemovesTheNodeOnlyWhenAskedBeforeTheCallback)
{
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "remove" : "keep");
        RunningLayer scene;
        // The reference keeps the node alive once its parent lets go of it, since the callback and
        // the checks below still read it.
        stage::RefPtr<Node> node = scene.addNode({100, 60}, {0.5f, 0.5f}, {320, 480});
        int calls = 0;
        bool hadParentAtCallback = true;
        ActionHelper::hide(node, ActionHelper::SHOW_LEFT, [&] {
            ++calls;
            hadParentAtCallback = node->getParent() != nullptr;
        }, remove, 0.5f);
        scene.stage().step(30);
        EXPECT_EQ(calls, 1);
        // The parent is sampled inside the callback, which pins the order: removal comes first,
        // then the call.
        EXPECT_EQ(hadParentAtCallback, !remove);
        EXPECT_EQ(node->getParent() != nullptr, !remove);
        expectNear(node->getPosition(), {-50, 480});
    }
}

TEST(ActionHelper, HideWithoutADirectionGoesToTheWorldOrigin)
{
    RunningLayer scene;
    Node* parent = scene.addNode({0, 0}, {0, 0}, {100, 200});
    Node* node = scene.addNode({100, 60}, {0.5f, 0.5f}, {50, 50}, parent);
    ActionHelper::hide(node, static_cast<ActionHelper::ShowDirection>(-1), nullptr, false, 0.25f);
    scene.stage().step(15);
    // Compared in world space because the parent is moved: the node has to end at (-100, -200) in
    // its parent to reach the world's (0, 0).
    expectNear(node->convertToWorldSpaceAR({0, 0}), {0, 0});
}

TEST(ActionHelper, ShowRoteSwingsFromTheBottomEdgeAndRestsAtTheTargetWithItsOwnAnchor)
{
    for (auto direction : {ActionHelper::SHOW_LEFT, ActionHelper::SHOW_RIGHT}) {
        SCOPED_TRACE(direction == ActionHelper::SHOW_LEFT ? "left" : "right");
        RunningLayer scene;
        const Vec2 target{320, 480};
        Node* node = scene.addNode({100, 60}, {0.5f, 0.5f}, target);
        // Hidden first, so that the visibility check below proves the call shows the node.
        node->setVisible(false);
        int calls = 0;
        ActionHelper::showRote(node, target, direction, [&] { ++calls; }, 1.0f);
        EXPECT_TRUE(node->isVisible());
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0));

        // The first tilt peaks after 0.58 s, towards the side the node comes from.
        scene.stage().step(35);
        // Step 35 is 0.583 s, just past the peak, hence the tolerance of a whole degree.
        EXPECT_NEAR(node->getRotation(), direction == ActionHelper::SHOW_LEFT ? 10 : -10, 1.0f);
        // The move ends after 1 s at the node's bottom centre, still hanging from it.
        scene.stage().step(25);
        // The anchor is at the bottom edge for now, so the same resting place reads 480 - 60 / 2 =
        // 450. Restoring the centre anchor later must raise the position to 480 or the node would
        // jump.
        expectNear(node->getPosition(), {320, 450});
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(calls, 0);

        // 1.16 s: the swing is over.
        scene.stage().step(10);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
        expectNear(node->getPosition(), target);
        EXPECT_NEAR(node->getRotation(), 0, 1e-3f);
    }
}

TEST(ActionHelper, DelayFuncCallsBackOnTimeUnlessTheNodesActionsAreStopped)
{
    RunningLayer scene;
    Node* node = scene.addNode({10, 10}, {0.5f, 0.5f}, {0, 0});
    int calls = 0;
    ActionHelper::delayFunc(0.5f, node, [&] { ++calls; });
    scene.stage().step(29);
    EXPECT_EQ(calls, 0);
    scene.stage().step(1);
    EXPECT_EQ(calls, 1);

    ActionHelper::delayFunc(0.5f, node, [&] { ++calls; });
    scene.stage().step(20);
    // Stopped after 20 of 30 frames; the 60 that follow pass the due time, so a surviving delay
    // would raise the count to 2.
    node->stopAllActions();
    scene.stage().step(60);
    EXPECT_EQ(calls, 1);
}

TEST(ActionHelper, ShowTitleLeavesToTheRightAtTheFirstTouchAfterArriving)
{
    RunningLayer scene;
    stage::RefPtr<Node> title = scene.addNode({200, 80}, {0.5f, 0.5f}, {320, 800});
    ActionHelper::showTitle(title, ActionHelper::SHOW_TOP);
    EXPECT_TRUE(title->isVisible());
    scene.stage().advance(1.1);
    expectNear(title->getPosition(), {320, 800});

    // The tap is far from the title, which spans x 220 to 420 and y 760 to 840, so a touch need
    // not hit it to send it off.
    scene.stage().tap(Vec2(20, 20));
    scene.stage().advance(0.8);
    EXPECT_EQ(title->getParent(), nullptr);
    // Half the width of 200 past the right edge, although it came in from the top; the reference
    // still holds the removed title.
    expectNear(title->getPosition(), {640 + 100, 800});
}

}  // namespace
