// Coordinate helpers between nodes, moving a node to another parent, and text to numbers.

#include "NodeHelper.h"

#include "support/RunningLayer.h"

#include "time/Actions.h"

#include <gtest/gtest.h>

using stage::Node;
using stage::Vec2;

namespace {

void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The delimiters are a set of single characters, not one separator string. A piece that is no
// number still counts, as 0, so "x,8" gives two entries, while empty pieces give none. Numbers too
// large for an int stop at its limits.
TEST(NodeHelper, StringToIntSplitsAtAnyDelimiterAndSkipsEmptyPieces)
{
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<int> numbers;
    } cases[] = {
        {"1,,2,,3", ",", {1, 2, 3}},
        {"4;5,6", ",;", {4, 5, 6}},
        {",7,", ",", {7}},
        {"x,8", ",", {0, 8}},
        {"-3 12", " ", {-3, 12}},
        {"", ",", {}},
        {"99999999999,-99999999999", ",", {2147483647, -2147483648}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NodeHelper::stringToInt(c.text, c.delimiters), c.numbers) << c.text;
}

TEST(NodeHelper, ReAddNodeKeepsTheNodeInPlaceOnScreenAndKeepsItsActions)
{
    RunningLayer scene;
    Node* from = scene.addNode({0, 0}, {0, 0}, {50, 50});
    from->setScale(2);
    Node* to = scene.addNode({0, 0}, {0, 0}, {200, 0});
    Node* node = scene.addNode({40, 20}, {0.5f, 0.5f}, {10, 10}, from);
    node->runAction(stage::RotateBy::create(1, 90));
    // Taken before the move: the anchor point lies at 50 + 2 * 10 = 70 on both axes.
    const Vec2 before = node->convertToWorldSpaceAR({0, 0});

    NodeHelper::reAddNode(node, to);
    EXPECT_EQ(node->getParent(), to);
    // The new parent stands at (200, 0) unscaled, so keeping (70, 70) on screen takes 70 - 200 =
    // -130 and 70 - 0 = 70.
    expectNear(node->getPosition(), {-130, 70});
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Half of the one-second action, so 45 of the 90 degrees: the action went on running under the
    // new parent.
    scene.stage().step(30);
    EXPECT_NEAR(node->getRotation(), 45, 0.01f);
    EXPECT_EQ(before, Vec2(70, 70));
}

TEST(NodeHelper, WorldRectanglesAndPositionsBetweenNodes)
{
    RunningLayer scene;
    Node* parent = scene.addNode({0, 0}, {0, 0}, {100, 100});
    parent->setScale(2);
    Node* node = scene.addNode({40, 20}, {0.25f, 0.5f}, {10, 10}, parent);
    node->setScale(3, 1);

    // The parent's scale moves the corner but does not widen the rectangle.
    const stage::Rect rect = NodeHelper::getNodeRectInWorld(node);
    // The node is 40 * 3 = 120 wide, and a quarter of that, 30, lies left of its anchor; of the
    // height 20, half lies below. The corner is therefore at (60, 100).
    expectNear(rect.origin, {100 + 2 * (10 - 30), 100 + 2 * (10 - 10)});
    EXPECT_EQ(rect.size, stage::Size(120, 20));

    // The second argument is a fraction of the node's size. The far corner (1, 1) still counts as
    // inside, a point a tenth of the width beyond does not, and a null node contains nothing.
    EXPECT_TRUE(NodeHelper::isPointInNode(node, NodeHelper::getNodeWordPos(node, {1, 1})));
    EXPECT_FALSE(NodeHelper::isPointInNode(node, NodeHelper::getNodeWordPos(node, {1.1f, 0.5f})));
    EXPECT_FALSE(NodeHelper::isPointInNode(nullptr, {0, 0}));

    // (0.5, 0.5) stands for the other node's anchor point.
    Node* follower = scene.addNode({5, 5}, {0.5f, 0.5f}, {0, 0});
    // The anchor is at 100 + 2 * 10 = 120 on both axes, whereas the true middle of the scaled node
    // would be (180, 120). With (0, 0) the result is the lower-left corner found above.
    expectNear(NodeHelper::getLocationPosByOtherNode(follower, node, {0.5f, 0.5f}), {120, 120});
    expectNear(NodeHelper::getLocationPosByOtherNode(follower, node, {0, 0}), {60, 100});
}

TEST(NodeHelper, VisitAllNodeWalksDepthFirstInChildOrderOverTheTreeAsItWas)
{
    RunningLayer scene;
    Node* root = scene.addNode({0, 0}, {0, 0}, {0, 0});
    root->setName("root");
    for (const char* name : {"a", "b"}) {
        Node* child = scene.addNode({0, 0}, {0, 0}, {0, 0}, root);
        child->setName(name);
        Node* grandchild = scene.addNode({0, 0}, {0, 0}, {0, 0}, child);
        grandchild->setName(std::string(name) + "1");
    }
    std::vector<std::string> seen;
    // The child is added to root while "b" is still to be visited, so the walk must not depend on
    // root's live child list. The new node has no name and would appear as an extra entry in seen.
    NodeHelper::visitAllNode(root, [&](Node* node) {
        seen.push_back(node->getName());
        if (node->getName() == "a")
            root->addChild(Node::create());  // not walked: added during the walk
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "b", "b1"}));
}

}  // namespace
