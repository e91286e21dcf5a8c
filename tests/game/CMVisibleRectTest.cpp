// Screen geometry on real frame sizes, and the border rules that place nodes by screen edges.

#include "CMVisibleRect.h"

#include "core/RefPtr.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

using stage::Size;
using stage::Vec2;
using stage::testkit::HeadlessStage;
using stage::testkit::StageOptions;

namespace {

// The expected sizes are written with two decimals, such as 1137.78 for 1137.777..., so an exact
// comparison would fail.
constexpr float kTolerance = 0.05f;

// The stage is built directly in the caller's variable, so it is neither copied nor moved and
// lives as long as that variable.
HeadlessStage stageWithFrame(Size frame)
{
    StageOptions options;
    options.frame = frame;
    return HeadlessStage(options);
}

struct FrameCase {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char* name;
    Size frame;
    Size realDesignSize;
    // Half of what the widening added on each axis. The tablet gains 720 - 640 = 80 in width, so
    // its x offset is 40.
    Vec2 offset;
};

class CMVisibleRectFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(CMVisibleRectFrames, WidensTheDesignToTheFrameWithoutCropping)
{
    const FrameCase& c = GetParam();
    StageOptions options;
    options.frame = c.frame;
    HeadlessStage stage(options);
    CMVisibleRect::setupVisibleRect(640, 960);

    EXPECT_EQ(CMVisibleRect::getDesignSize(), Size(640, 960));
    EXPECT_NEAR(CMVisibleRect::getRealDesignSize().width, c.realDesignSize.width, kTolerance);
    EXPECT_NEAR(CMVisibleRect::getRealDesignSize().height, c.realDesignSize.height, kTolerance);
    EXPECT_NEAR(CMVisibleRect::getDesignOffset().x, c.offset.x, kTolerance);
    EXPECT_NEAR(CMVisibleRect::getDesignOffset().y, c.offset.y, kTolerance);
    // The tablet gives min(1536 / 640, 2048 / 960) = min(2.4, 2.133) = 2.133. The height fits
    // exactly and the width grows to 1536 / 2.133 = 720. The real design scale is the inverse,
    // design units per frame pixel.
    const float fit = std::min(c.frame.width / 640, c.frame.height / 960);
    EXPECT_FLOAT_EQ(CMVisibleRect::getRealDesignScale(), 1 / fit);
    // The centre of the plain 640 x 960 design, which stays the same on every frame.
    // getCenterOfScene() below is the middle of the widened area, so on the phone its y is 568.89
    // and not 480.
    EXPECT_EQ(CMVisibleRect::getDesignCenter(), Vec2(320, 480));

    // Nothing is cropped: the whole widened design is visible, from the origin.
    const Size visible = stage.director().getVisibleSize();
    EXPECT_NEAR(visible.width, c.realDesignSize.width, kTolerance);
    EXPECT_NEAR(visible.height, c.realDesignSize.height, kTolerance);
    EXPECT_NEAR(stage.director().getVisibleOrigin().x, 0, kTolerance);
    EXPECT_NEAR(stage.director().getVisibleOrigin().y, 0, kTolerance);
    // NO_BORDER would crop a design of another shape. Here the widened design already has the
    // frame's proportions, so filling the frame cuts nothing off.
    EXPECT_EQ(stage.view().getResolutionPolicy(), stage::ResolutionPolicy::NO_BORDER);
    EXPECT_NEAR(CMVisibleRect::getCenterOfScene().y, c.realDesignSize.height / 2, kTolerance);
}

// The phone widens only the height and the tablet only the width. The last three frames share the
// design's 2:3 shape, so they must give no offset whatever their size.
INSTANTIATE_TEST_SUITE_P(Frames, CMVisibleRectFrames,
                         testing::Values(FrameCase{"phone_1080x1920", {1080, 1920}, {640, 1137.78f}, {0, 88.89f}},
                                         FrameCase{"tablet_1536x2048", {1536, 2048}, {720, 960}, {40, 0}},
                                         FrameCase{"design_640x960", {640, 960}, {640, 960}, {0, 0}},
                                         FrameCase{"double_1280x1920", {1280, 1920}, {640, 960}, {0, 0}},
                                         FrameCase{"half_320x480", {320, 480}, {640, 960}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 100 x 50 node with its anchor at the centre.
stage::RefPtr<stage::Node> makeNode(Vec2 anchor = {0.5f, 0.5f})
{
    stage::RefPtr<stage::Node> node = stage::Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint(anchor);
    return node;
}

TEST(CMVisibleRect, RightBorderZeroPutsTheRightEdgeOnTheScreensRightEdge)
{
    // The phone's visible width equals the design's 640, so only the tablet, with 720, shows that
    // the edge is taken from the screen and not from the design.
    for (Size frame : {Size(1080, 1920), Size(1536, 2048)}) {
        HeadlessStage stage = stageWithFrame(frame);
        CMVisibleRect::setupVisibleRect(640, 960);
        auto node = makeNode();
        CMVisibleRect::setPosition(node, 0, 0, CMVisibleRect::BORDER_RIGHT, CMVisibleRect::BORDER_NONE);
        EXPECT_NEAR(node->getBoundingBox().getMaxX(), stage.director().getVisibleSize().width, kTolerance);
    }
}

struct BorderCase {
    const char* name;
    int borders;
    // Holds one coordinate only. Each test says by its call whether this is the x or the y.
    float expected;
};

// x on the tablet (offset 40, width 720), y on the phone (offset 88.89, height 1137.78); the
// coordinate is 10 and the node 100 x 50 with a centred anchor.
TEST(CMVisibleRect, SetPositionAppliesTheFirstBorderBitThatApplies)
{
    // The node's edge is placed, not its anchor, so half the width of 100 counts. Left gives 10 +
    // 50 = 60 and right 720 - 10 - 50 = 660. The design rule only adds the offset, 10 + 40 = 50,
    // and ignores the node's size.
    const BorderCase xCases[] = {
        {"none", CMVisibleRect::BORDER_NONE, 10},
        {"design", CMVisibleRect::BORDER_DESIGN, 50},
        {"left", CMVisibleRect::BORDER_LEFT, 60},
        {"right", CMVisibleRect::BORDER_RIGHT, 660},
        {"left_beats_right", CMVisibleRect::BORDER_LEFT | CMVisibleRect::BORDER_RIGHT, 60},
        {"design_beats_both",
         CMVisibleRect::BORDER_DESIGN | CMVisibleRect::BORDER_LEFT | CMVisibleRect::BORDER_RIGHT, 50},
    };
    {
        // The inner block ends this stage before the phone stage is made, so the two never exist
        // together.
        HeadlessStage stage = stageWithFrame({1536, 2048});
        CMVisibleRect::setupVisibleRect(640, 960);
        for (const BorderCase& c : xCases) {
            auto node = makeNode();
            CMVisibleRect::setPosition(node, {10, 10}, c.borders, CMVisibleRect::BORDER_NONE);
            EXPECT_NEAR(node->getPositionX(), c.expected, kTolerance) << c.name;
            // With BORDER_NONE the other axis must keep the coordinate as given, so a rule for x
            // may not touch y.
            EXPECT_FLOAT_EQ(node->getPositionY(), 10) << c.name;
        }
    }
    // The same rules with half the height of 50: bottom gives 10 + 25 = 35, top gives 1137.78 - 10
    // - 25 = 1102.78 and design gives 10 + 88.89 = 98.89.
    const BorderCase yCases[] = {
        {"none", CMVisibleRect::BORDER_NONE, 10},
        {"design", CMVisibleRect::BORDER_DESIGN, 98.89f},
        {"bottom", CMVisibleRect::BORDER_BOTTOM, 35},
        {"top", CMVisibleRect::BORDER_TOP, 1137.78f - 10 - 25},
        {"bottom_beats_top", CMVisibleRect::BORDER_BOTTOM | CMVisibleRect::BORDER_TOP, 35},
        {"design_beats_both",
         CMVisibleRect::BORDER_DESIGN | CMVisibleRect::BORDER_BOTTOM | CMVisibleRect::BORDER_TOP, 98.89f},
    };
    HeadlessStage stage = stageWithFrame({1080, 1920});
    CMVisibleRect::setupVisibleRect(640, 960);
    for (const BorderCase& c : yCases) {
        auto node = makeNode();
        CMVisibleRect::setPosition(node, 10, 10, CMVisibleRect::BORDER_NONE, c.borders);
        EXPECT_NEAR(node->getPositionY(), c.expected, kTolerance) << c.name;
    }
}

TEST(CMVisibleRect, PointRulesKeepLeftAndBottomAndMeasureRightAndTopFromTheFarEdge)
{
    HeadlessStage stage = stageWithFrame({1536, 2048});
    CMVisibleRect::setupVisibleRect(640, 960);
    // A point has no size, so no half width is added. Left keeps 10, where setPosition() gave 60,
    // and right is 720 - 10 = 710.
    const BorderCase cases[] = {
        {"left", CMVisibleRect::BORDER_LEFT, 10},
        {"right", CMVisibleRect::BORDER_RIGHT, 710},
        {"design", CMVisibleRect::BORDER_DESIGN | CMVisibleRect::BORDER_RIGHT, 50},
        {"left_beats_right", CMVisibleRect::BORDER_LEFT | CMVisibleRect::BORDER_RIGHT, 10},
    };
    for (const BorderCase& c : cases)
        EXPECT_NEAR(CMVisibleRect::getPosition(10, 10, c.borders, CMVisibleRect::BORDER_TOP).x, c.expected, kTolerance)
            << c.name;
    std::vector<Vec2> points{{10, 10}, {20, 30}};
    // Changes the vector in place and keeps its order. On the 720 x 960 area (20, 30) becomes (720
    // - 20, 960 - 30) = (700, 930).
    CMVisibleRect::getPosition(points, CMVisibleRect::BORDER_RIGHT, CMVisibleRect::BORDER_TOP);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].fuzzyEquals({710, 950}, kTolerance));
    EXPECT_TRUE(points[1].fuzzyEquals({700, 930}, kTolerance));
}

TEST(CMVisibleRect, AdaptedPointsFollowTheirEdgeAndIgnoreTheDesignBit)
{
    {
        HeadlessStage stage = stageWithFrame({1536, 2048});  // offset (40, 0)
        CMVisibleRect::setupVisibleRect(640, 960);
        // An adapted point keeps its distance from an edge of the design. x = 10 is 630 away from
        // the design's right edge at 640, and 90 is 630 away from the screen's at 720, so right
        // adds the offset twice: 10 + 2 * 40. Centred adds it once and left not at all.
        const BorderCase cases[] = {
            {"centred", CMVisibleRect::BORDER_NONE, 50},
            {"design_is_centred", CMVisibleRect::BORDER_DESIGN, 50},
            {"left", CMVisibleRect::BORDER_LEFT, 10},
            {"right", CMVisibleRect::BORDER_RIGHT, 90},
            {"left_beats_right", CMVisibleRect::BORDER_LEFT | CMVisibleRect::BORDER_RIGHT, 10},
            {"design_ignored", CMVisibleRect::BORDER_DESIGN | CMVisibleRect::BORDER_RIGHT, 90},
        };
        for (const BorderCase& c : cases)
            EXPECT_NEAR(CMVisibleRect::getPositionAdapted({10, 10}, c.borders, CMVisibleRect::BORDER_NONE).x,
                        c.expected, kTolerance)
                << c.name;
    }
    HeadlessStage stage = stageWithFrame({1080, 1920});  // offset (0, 88.89)
    CMVisibleRect::setupVisibleRect(640, 960);
    // Top adds the offset twice, 10 + 2 * 88.89 = 187.78. When both bits are set top wins here,
    // whereas in setPosition() bottom wins.
    const BorderCase cases[] = {
        {"centred", CMVisibleRect::BORDER_NONE, 98.89f},
        {"top", CMVisibleRect::BORDER_TOP, 187.78f},
        {"bottom", CMVisibleRect::BORDER_BOTTOM, 10},
        {"top_beats_bottom", CMVisibleRect::BORDER_TOP | CMVisibleRect::BORDER_BOTTOM, 187.78f},
    };
    for (const BorderCase& c : cases)
        EXPECT_NEAR(CMVisibleRect::getPositionAdapted({10, 10}, CMVisibleRect::BORDER_NONE, c.borders).y, c.expected,
                    kTolerance)
            << c.name;

    std::vector<stage::Rect> rects{{10, 10, 30, 40}};
    // The origin moves like an adapted point, while the size must stay as it was, so the rectangle
    // is shifted and not stretched.
    CMVisibleRect::getRectAdapted(rects, CMVisibleRect::BORDER_LEFT, CMVisibleRect::BORDER_TOP);
    EXPECT_NEAR(rects[0].origin.y, 187.78f, kTolerance);
    EXPECT_EQ(rects[0].size, Size(30, 40));
}

TEST(CMVisibleRect, MoveRectHoldsTheMinimumAndMaximumPositionsThatKeepTheNodeOnScreen)
{
    HeadlessStage stage = stageWithFrame({1536, 2048});  // visible 720 x 960
    CMVisibleRect::setupVisibleRect(640, 960);
    // An anchor off the centre makes the two sides differ: 25 of the node's width lies left of the
    // anchor and 75 right of it. A range worked out from half the width would fail.
    auto node = makeNode({0.25f, 0.5f});
    // The smallest x is 25 and the largest 720 - 75 = 645. For y, with a centred anchor, the range
    // runs from 25 to 960 - 25 = 935.
    const stage::Rect range = CMVisibleRect::getMoveRect(node);
    EXPECT_EQ(range.origin, Vec2(25, 25));
    // The size fields hold the maximum x and y.
    EXPECT_FLOAT_EQ(range.size.width, 645);
    // Being a maximum and not a length, this must not be added to the origin: 25 + 935 would put
    // the node's top edge above the screen.
    EXPECT_FLOAT_EQ(range.size.height, 935);
}

}  // namespace
