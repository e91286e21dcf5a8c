// Drop areas: the crossing-rule point test, rectangles and their edges, the empty polygon, and
// centre-relative points converted through a node.

#include "component/PolygonHelp.h"
#include "component/ZqPolygon.h"
#include "component/ZqRect.h"

#include "support/RunningLayer.h"

#include "scene/Node.h"

#include <gtest/gtest.h>

#include <vector>

using stage::Vec2;
using Points = std::vector<Vec2>;

namespace {

TEST(ZqPolygon, ARectangleHoldsItsLeftAndBottomEdgesButNotItsRightAndTopEdges)
{
    stage::testkit::HeadlessStage stage;
    ZqRect* rect = ZqRect::create({10, 20, 100, 50});
    EXPECT_EQ(rect->getPolygonPoits(), (Points{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
    EXPECT_EQ(rect->getMidPos(), Vec2(60, 45));
    struct Case {
        Vec2 point;
        bool inside;
    } cases[] = {
        {{60, 45}, true},  {{10, 45}, true},    // left edge
        {{110, 45}, false},                     // right edge
        {{60, 20}, true},  {{60, 70}, false},   // bottom, top
        {{10, 20}, true},  {{110, 70}, false},  // corners
        {{9.9f, 45}, false}, {{60, 19.9f}, false}, {{109.9f, 69.9f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rect->containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(ZqPolygon, NoPointsHoldEveryPointAndOtherShapesFollowTheCrossingRule)
{
    stage::testkit::HeadlessStage stage;
    EXPECT_TRUE(ZqPolygon::create({})->containsPoint({-1e6f, 3}));
    EXPECT_FALSE(PolygonHelp::isPointInPolygon({0, 0}, {}));  // the bare test has no such rule

    // A "U" open at the top: the notch between the arms is outside.
    const Points u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    ZqPolygon* shape = ZqPolygon::create(u);
    struct Case {
        Vec2 point;
        bool inside;
    } cases[] = {
        {{5, 20}, true}, {{25, 20}, true}, {{15, 5}, true},
        {{15, 20}, false},  // in the notch
        {{15, 10}, false},  // on the notch's floor, an upper edge
        {{20, 20}, true},   // on the right arm's left side
        {{35, 5}, false},  {{15, -1}, false},
        {{10, 5}, true},    // straight below a vertex of the notch
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape->containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(PolygonHelp, APolygonIsInsideAnotherWhenEveryPointIs)
{
    const Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(PolygonHelp::isPolygonInPolygon({{1, 1}, {9, 9}, {5, 0}}, square));
    EXPECT_FALSE(PolygonHelp::isPolygonInPolygon({{1, 1}, {10, 5}}, square));
    EXPECT_TRUE(PolygonHelp::isPolygonInPolygon({}, square));
}

TEST(PolygonHelp, CentreRelativePointsGoToTheNodesSpaceAndToTheWorld)
{
    RunningLayer scene;
    stage::Node* parent = scene.addNode({0, 0}, {0, 0}, {100, 100});
    parent->setScale(2);
    stage::Node* node = scene.addNode({40, 20}, {0, 0}, {10, 10}, parent);
    const Points points{{0, 0}, {-20, -10}, {5, 5}};

    EXPECT_EQ(PolygonHelp::convertoNodePoints(node, points), (Points{{20, 10}, {0, 0}, {25, 15}}));
    EXPECT_EQ(PolygonHelp::convertoWordPoints(node, points), (Points{{160, 140}, {120, 120}, {170, 150}}));
    EXPECT_TRUE(PolygonHelp::convertoNodePoints(nullptr, points).empty());
    EXPECT_TRUE(PolygonHelp::convertoWordPoints(nullptr, points).empty());
}

}  // namespace
