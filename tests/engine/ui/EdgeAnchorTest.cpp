// Edge anchors: where a node goes and how big it gets when its parent takes a new size.

#include "UiTestSupport.h"

#include "ui/EdgeAnchor.h"
#include "ui/Layout.h"

namespace stage::uitest {
namespace {

using ui::EdgeAnchor;

// Checks the arithmetic of edge anchors on a single node, then their order in a tree. A table
// gives the pins, margins and percentages together with the position and size they must lead to;
// the position is that of the node's anchor point, not of its corner. The relayout test resizes a
// root and expects the new size to pass down through a bar to its child.
struct AnchorCase {
    const char* what;
    EdgeAnchor anchor;
    Vec2 anchorPoint;
    Vec2 expectedPosition;
    Size expectedSize;
    friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.what; }
};

// A 40 × 20 node at (10, 10) in a parent that becomes 400 × 300.
class EdgeAnchorTest : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(EdgeAnchorTest, PlacesAndSizesTheNode)
{
    const AnchorCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint(c.anchorPoint);
    node->setPosition(10, 10);
    // The parent's size is passed in, so the node needs no parent.
    ui::applyEdgeAnchor(node, c.anchor, {400, 300});
    // The position may carry rounding errors, hence the tolerance; it is printed because
    // EXPECT_TRUE would report no more than false.
    EXPECT_TRUE(node->getPosition().fuzzyEquals(c.expectedPosition, 1e-3f))
        << node->getPosition().x << ", " << node->getPosition().y;
    EXPECT_EQ(node->getContentSize(), c.expectedSize);
}

// Lets a table row build its anchor in one expression, from the defaults plus what the row
// changes.
EdgeAnchor anchor(const std::function<void(EdgeAnchor&)>& set)
{
    EdgeAnchor a;
    set(a);
    return a;
}

// With nothing pinned, position and size stay. Centred, the left edge is at (400 - 40) / 2 = 180
// and the top at (300 + 20) / 2 = 160, which is where an anchor point of (0, 1) sits.
INSTANTIATE_TEST_SUITE_P(
    Anchors, EdgeAnchorTest,
    ::testing::Values(
        AnchorCase{"nothing pinned", {}, {0.5f, 0.5f}, {10, 10}, {40, 20}},
        AnchorCase{"right and top edges", anchor([](EdgeAnchor& a) {
                       a.pinRight = a.pinTop = true;
                       // x = 400 - 5 - 40 / 2 = 375 and y = 300 - 8 - 20 / 2 = 282.
                       a.marginRight = 5, a.marginTop = 8;
                   }),
                   {0.5f, 0.5f}, {375, 282}, {40, 20}},
        AnchorCase{"left and bottom edges, corner anchor", anchor([](EdgeAnchor& a) {
                       a.pinLeft = a.pinBottom = true;
                       a.marginLeft = 3, a.marginBottom = 4;
                   }),
                   {0, 0}, {3, 4}, {40, 20}},
        AnchorCase{"stretched between left and right", anchor([](EdgeAnchor& a) {
                       a.pinLeft = a.pinRight = true;
                       // Pinned on both sides, the width gives way: 400 - 10 - 30 = 360, with the
                       // middle at 10 + 180 = 190.
                       a.marginLeft = 10, a.marginRight = 30;
                   }),
                   {0.5f, 0.5f}, {190, 10}, {360, 20}},
        AnchorCase{"centred both ways", anchor([](EdgeAnchor& a) { a.centerHorizontal = a.centerVertical = true; }),
                   {0, 1}, {180, 160}, {40, 20}},
        AnchorCase{"percent position and size", anchor([](EdgeAnchor& a) {
                       a.percentX = 0.25f, a.percentY = 0.5f;
                       // 0.5 × 400 = 200. The height has no percentage and stays 20.
                       a.percentWidth = 0.5f;
                   }),
                   {0.5f, 0.5f}, {100, 150}, {200, 20}}),
    CaseName());

using RelayoutTest = UiTest;

TEST_F(RelayoutTest, AppliesTheAnchorsOfATreeParentsFirst)
{
    ui::Layout* root = ui::Layout::create();
    root->setContentSize({640, 960});
    ui::Layout* bar = ui::Layout::create();
    bar->setContentSize({640, 100});
    EdgeAnchor stretchedTop;
    stretchedTop.pinLeft = stretchedTop.pinRight = stretchedTop.pinTop = true;
    bar->setEdgeAnchor(stretchedTop);
    root->addChild(bar);
    Widget* corner = Widget::create();
    corner->setContentSize({20, 20});
    corner->setAnchorPoint({1, 1});
    EdgeAnchor topRight;
    topRight.pinRight = topRight.pinTop = true;
    corner->setEdgeAnchor(topRight);
    bar->addChild(corner);

    root->setContentSize({720, 1280});
    // The bar's y is 1280 - 100 = 1180. Had the corner been placed before the bar grew, its x
    // would be the old width, 640.
    ui::relayoutEdgeAnchors(root);
    EXPECT_EQ(bar->getContentSize(), (Size{720, 100}));
    EXPECT_EQ(bar->getPosition(), (Vec2{0, 1180}));
    EXPECT_EQ(corner->getPosition(), (Vec2{720, 100})) << "against the bar's new width";
}

}  // namespace
}  // namespace stage::uitest
