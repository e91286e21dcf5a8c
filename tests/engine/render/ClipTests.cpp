// Clipping: a stencil's alpha test decides where content shows; clips nest and belong to the
// target they were opened on.

#include "RenderTestSupport.h"

#include <string>

namespace stage::testing {
namespace {

// Draws through the renderer's clip calls and reads the target back as strings, one character per
// column. A clip goes through a fixed sequence: beginClipStencil(), the stencil's shapes,
// beginClipContent() with threshold and inversion, the content, then endClip(). The fixture pushes
// a blue target first, so a blue column is one that nothing has changed. fillColumns() paints the
// full height, which lets a single row stand for the others.
const uint32_t kBlue = argb(255, 0, 0, 255), kRed = argb(255, 255, 0, 0), kGreen = argb(255, 0, 255, 0);
const Color4B kRedColor{255, 0, 0, 255};

class ClipTest : public RenderTest {
protected:
    // 20 × 10 pixels, one per point, filled blue.
    RefPtr<RenderTarget> target = screen(20, 10);
    void SetUp() override
    {
        renderer.pushTarget(target);
        renderer.clear({0, 0, 255, 255});
    }
    // `to` is exclusive: 10 to 15 covers columns 10-14.
    void fillColumns(float from, float to, Color4B color, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED)
    {
        renderer.drawSolid({to - from, 10}, AffineTransform::translation(from, 0), color, blend);
    }
    // Stencil: columns 0-9 with alpha 200, columns 10-14 with alpha 60, the rest undrawn.
    void drawTwoStepStencil()
    {
        fillColumns(0, 10, {255, 255, 255, 200});
        fillColumns(10, 15, {255, 255, 255, 60});
    }
    // Which columns of row `y` hold `colour`, as a string of '#' and '.'.
    std::string columnsHolding(uint32_t colour, int y = 5) const
    {
        // Only an exact colour match counts, so a blended or tinted pixel shows as '.'.
        std::string out;
        for (int x = 0; x < 20; ++x)
            out += at(*target->surface(), x, y) == colour ? '#' : '.';
        return out;
    }
};

struct ThresholdCase {
    float threshold;
    bool inverted;
    const char* shown;
};

class ClipThresholdTest : public ClipTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The content is drawn over all 20 columns, so the clip alone decides what turns red.
TEST_P(ClipThresholdTest, ContentShowsWhereTheStencilPassesTheAlphaTest)
{
    renderer.beginClipStencil();
    drawTwoStepStencil();
    renderer.beginClipContent(GetParam().threshold, GetParam().inverted);
    fillColumns(0, 20, kRedColor);
    renderer.endClip();
    EXPECT_EQ(columnsHolding(kRed), GetParam().shown);
    // The stencil itself never reaches the target.
    std::string elsewhere = columnsHolding(kBlue);
    // Flipping the string marks columns that are no longer blue. These must be the same ones that
    // are red, so traces of the white stencil in a hidden column would fail the test.
    for (char& c : elsewhere)
        c = c == '#' ? '.' : '#';
    EXPECT_EQ(elsewhere, GetParam().shown);
}

// Threshold 0.5 means 127.5 of 255: alpha 200 passes, 60 does not. At 0.0 both pass, but undrawn
// columns with alpha 0 still fail. At 1.0 whatever was drawn counts, and inversion leaves columns
// 15-19.
INSTANTIATE_TEST_SUITE_P(Thresholds, ClipThresholdTest,
                         ::testing::Values(ThresholdCase{0.5f, false, "##########.........."},
                                           ThresholdCase{0.5f, true, "..........##########"},
                                           ThresholdCase{0.8f, false, "...................."},  // 200 is not above 204
                                           ThresholdCase{0.0f, false, "###############....."},
                                           ThresholdCase{1.0f, false, "###############....."},  // alpha test off
                                           ThresholdCase{1.0f, true, "...............#####"}));

TEST_F(ClipTest, NestedClipsShowOnlyWhereBothPass)
{
    for (bool innerInverted : {false, true}) {
        // The previous round left red and green behind.
        renderer.clear({0, 0, 255, 255});
        renderer.beginClipStencil();
        drawTwoStepStencil();
        renderer.beginClipContent(1.0f, false);  // columns 0-14
        renderer.beginClipStencil();
        fillColumns(5, 20, {255, 255, 255, 255});
        renderer.beginClipContent(0.5f, innerInverted);
        fillColumns(0, 20, kRedColor);
        // Closes the inner clip only; the outer one must apply again to the next draw.
        renderer.endClip();
        renderer.drawSolid({20, 1}, AffineTransform::identity(), {0, 255, 0, 255});  // bottom row, outer clip only
        renderer.endClip();
        renderer.drawSolid({20, 1}, AffineTransform::translation(0, 9), {0, 255, 0, 255});  // top row, unclipped

        // The outer clip passes 0-14 and the inner stencil covers 5-19, leaving 5-14. Inverting
        // the inner clip gives 0-4, without 15-19, which the outer clip still hides.
        EXPECT_EQ(columnsHolding(kRed), innerInverted ? "#####..............." : ".....##########.....");
        EXPECT_EQ(columnsHolding(kGreen, 9), "###############.....");
        EXPECT_EQ(columnsHolding(kGreen, 0), "####################");
    }
}

TEST_F(ClipTest, ErasingInsideAClipErasesOnlyThere)
{
    renderer.beginClipStencil();
    drawTwoStepStencil();
    renderer.beginClipContent(0.5f, false);
    // With source alpha 1 the destination is multiplied by 0, so erased pixels become 0, fully
    // transparent.
    fillColumns(0, 20, {0, 0, 0, 255}, {BLEND_ZERO, BLEND_ONE_MINUS_SRC_ALPHA});
    renderer.endClip();
    EXPECT_EQ(columnsHolding(0u), "##########..........");
    EXPECT_EQ(columnsHolding(kBlue), "..........##########");
}

TEST_F(ClipTest, TargetPushedInsideAClipIsNotClipped)
{
    // Same size as the clipped target, so a clip wrongly carried over would hide column 19 here.
    RefPtr<RenderTarget> offscreen = RenderTarget::createOffscreen(20, 10);
    renderer.beginClipStencil();
    fillColumns(0, 5, {255, 255, 255, 255});
    renderer.beginClipContent(0.5f, false);
    renderer.pushTarget(offscreen);
    fillColumns(0, 20, kRedColor);
    renderer.popTarget();
    // The same fill after popTarget() shows that the clip is back in force.
    fillColumns(0, 20, kRedColor);
    renderer.endClip();
    EXPECT_EQ(at(*offscreen->surface(), 19, 5), kRed);
    EXPECT_EQ(columnsHolding(kRed), "#####...............");
}

TEST_F(ClipTest, QuadsOutsideTheClipAreSkipped)
{
    renderer.beginClipStencil();
    fillColumns(0, 5, {255, 255, 255, 255});
    renderer.beginClipContent(0.5f, false);
    // Reset after the stencil is drawn, so only content is counted. Columns 10-19 miss the clip at
    // 0-4 and are skipped; 3-19 overlap it in two columns and count as one quad.
    renderer.resetStats();
    fillColumns(10, 20, kRedColor);
    fillColumns(3, 20, kRedColor);
    renderer.endClip();
    EXPECT_EQ(renderer.stats().skipped, 1);
    EXPECT_EQ(renderer.stats().quads, 1);
}

}  // namespace
}  // namespace stage::testing
