/*
 * Checks how nodes with an "edge" entry move and stretch when the root they were designed for
 * changes size. The fixture loads one document made for 640 × 960; each resizing test then sets a
 * new root size, asks for a relayout and compares positions and sizes with values worked out by
 * hand. In an edge entry a number is the margin or share itself, while true takes it from the
 * node's designed place. The last test looks at where the anchors are stored.
 */
#include "LayoutTestSupport.h"

#include "layout/LayoutEdgeAnchor.h"
#include "layout/LayoutReader.h"
#include "ui/Button.h"

namespace stage {
namespace {

using namespace layouttest;

// Made for 640 × 960; shown on taller and wider roots.
const char* kAnchored = R"({
  "root": {"name": "root", "size": [640, 960], "children": [
    {"type": "Panel", "name": "top_bar", "size": [640, 100], "position": [0, 860],
     "edge": {"top": true, "left": 0, "right": 0}, "children": [
      {"type": "Button", "name": "btn_close", "normal": "btn.png", "position": [620, 50], "edge": {"right": 10}}
    ]},
    {"type": "Sprite", "name": "title", "picture": "btn.png", "position": [320, 895], "edge": {"top": 60, "centerX": true}},
    {"type": "Button", "name": "btn_next", "normal": "btn.png", "position": [600, 40], "edge": {"bottom": true, "right": true}},
    {"type": "Panel", "name": "band", "size": [640, 480], "edge": {"percentWidth": 1, "percentHeight": 0.5}},
    {"type": "Node", "name": "marker", "position": [160, 240], "edge": {"percentX": true, "percentY": 0.25}},
    {"type": "Node", "name": "still", "position": [5, 900]}
  ]}
})";

class RelayoutTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        writePicture("btn.png", 20, 10);
        writeAsset("Anchored.csb", kAnchored);
        root = LayoutReader::createNode("Anchored.csb");
        ASSERT_NE(root, nullptr);
    }
    // The new size has to be on the root before the relayout, which works the descendants out from
    // it.
    void relayoutTo(Size size)
    {
        root->setContentSize(size);
        LayoutReader::relayout(root);
    }
    Node* node(const std::string& name) { return root->findNodeByName(name); }

    Node* root = nullptr;
};

TEST_F(RelayoutTest, ARelayoutAtTheDesignSizeChangesNothing)
{
    // Margins given as numbers agree with the designed places, so nothing may shift: the title's
    // top edge is at 895 + 5 = 900, which is 60 below 960.
    relayoutTo({640, 960});
    EXPECT_EQ(node("top_bar")->getPosition(), Vec2(0, 860));
    EXPECT_EQ(node("top_bar")->getContentSize(), Size(640, 100));
    EXPECT_EQ(node("btn_close")->getPosition(), Vec2(620, 50));
    EXPECT_EQ(node("title")->getPosition(), Vec2(320, 895));
    EXPECT_EQ(node("btn_next")->getPosition(), Vec2(600, 40));
    EXPECT_EQ(node("band")->getContentSize(), Size(640, 480));
    EXPECT_EQ(node("marker")->getPosition(), Vec2(160, 240));
}

TEST_F(RelayoutTest, NodesPinnedToTheTopFollowATallerRoot)
{
    relayoutTo({640, 1136});
    // The bar's top edge touches the root's at 860 + 100 = 960, so its margin is 0 and it moves to
    // 1136 - 100 = 1036.
    EXPECT_EQ(node("top_bar")->getPosition(), Vec2(0, 1036));
    EXPECT_EQ(node("title")->getPosition(), Vec2(320, 1136 - 60 - 5));  // a sprite too: top edge 60 below
    EXPECT_EQ(node("btn_next")->getPosition(), Vec2(600, 40));          // pinned to the bottom
    EXPECT_EQ(node("still")->getPosition(), Vec2(5, 900));               // not anchored
}

TEST_F(RelayoutTest, PinnedToBothSidesStretchesAndChildrenFollowTheirParent)
{
    relayoutTo({800, 960});
    EXPECT_EQ(node("top_bar")->getContentSize(), Size(800, 100));
    // The bar must be widened to 800 before its child is placed: margin 10 and half the button's
    // width, 10, give 780.
    EXPECT_EQ(node("btn_close")->getPosition(), Vec2(800 - 10 - 10, 50));
    // The designed right margin is 640 - 600 - 10 = 30, so the new place is 800 - 30 - 10 = 760.
    EXPECT_EQ(node("btn_next")->getPosition(), Vec2(760, 40));
    EXPECT_EQ(node("title")->getPositionX(), 400);
}

TEST_F(RelayoutTest, PercentSizesAndPositionsScaleWithTheRoot)
{
    relayoutTo({800, 1136});
    EXPECT_EQ(node("band")->getContentSize(), Size(800, 568));
    // For x the share comes from the design, 160 / 640 = 0.25, giving 200; for y it is given as
    // 0.25 of 1136, which is 284.
    EXPECT_EQ(node("marker")->getPosition(), Vec2(200, 284));
}

TEST_F(RelayoutTest, WidgetsKeepTheirAnchorOtherNodesCarryAComponent)
{
    auto* button = dynamic_cast<ui::Button*>(node("btn_next"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->getEdgeAnchor().has_value());
    EXPECT_TRUE(button->getEdgeAnchor()->pinBottom);
    EXPECT_EQ(button->getEdgeAnchor()->marginRight, 30);  // 640 − 600 − half of 20
    // A widget stores the anchor itself and gets no component; the sprite's anchor is reached
    // through the helper, which gives null for a node without an edge entry.
    EXPECT_EQ(button->getComponent(EdgeAnchorComponent::kName), nullptr);

    const ui::EdgeAnchor* title = getNodeEdgeAnchor(*node("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->pinTop);
    EXPECT_EQ(title->marginTop, 60);
    EXPECT_TRUE(title->centerHorizontal);
    EXPECT_EQ(getNodeEdgeAnchor(*node("still")), nullptr);
}

}  // namespace
}  // namespace stage
