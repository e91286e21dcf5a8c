// Where textured quads land and how their texels are modulated.

#include "RenderTestSupport.h"

#include <cmath>

namespace stage::testing {
namespace {

// Draws quads, solids and gradients into a target of 40 by 40 points and reads its surface back
// pixel by pixel. Design y runs upwards and surface rows downwards, so an expected row is the
// target's height less the design y. The parameterised fixture builds its target inside the test,
// because the pixel size varies; the other pushes one in SetUp. Draws within a test add up on that
// one target, so a second visible draw goes to pixels still blank.
struct CoverageCase {
    Sampling sampling;
    int pixelsPerPoint;
};

class QuadCoverageTest : public RenderTest, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(QuadCoverageTest, OpaqueQuadAtWholePointsCoversExactlyItsPixels)
{
    const auto [sampling, scale] = GetParam();
    RefPtr<RenderTarget> target = RenderTarget::createScreen(40 * scale, 40 * scale, Size(40, 40));
    RefPtr<Surface> texture = makeTexture(10, 10, distinctTexel);
    QuadCommand quad = plainQuad(texture, 5, 7);
    quad.sampling = sampling;
    renderer.pushTarget(target);
    renderer.drawQuad(quad);

    const Surface& s = *target->surface();
    // The quad spans design y 7 to 17, so its top edge is 40 - 17 = 23 points below the top of the
    // screen: row 23 at scale 1, row 46 at scale 2.
    const int left = 5 * scale, top = (40 - 17) * scale, side = 10 * scale;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            bool inside = x >= left && x < left + side && y >= top && y < top + side;
            uint32_t p = at(s, x, y);
            if (!inside) {
                ASSERT_EQ(p, 0u) << "bled onto " << x << "," << y;
            } else if (scale == 1 || sampling == Sampling::Nearest) {
                // Integer division gives each texel a block of scale by scale pixels: at scale 2,
                // column 13 shows texel (13 - 10) / 2 = 1. At scale 1 smooth sampling is exact
                // too, since pixel centres fall on texel centres.
                ASSERT_EQ(p, distinctTexel((x - left) / scale, (y - top) / scale)) << x << "," << y;
            } else {
                // Smooth sampling at two pixels per point blends neighbouring texels, so only
                // alpha is checked: with every texel opaque, less than 255 means something from
                // outside the texture was mixed in.
                ASSERT_EQ(pixel::alphaOf(p), 255u) << "transparency bled in at " << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(SamplingAndScale, QuadCoverageTest,
                         ::testing::Values(CoverageCase{Sampling::Nearest, 1}, CoverageCase{Sampling::Smooth, 1},
                                           CoverageCase{Sampling::Nearest, 2}, CoverageCase{Sampling::Smooth, 2}));

class QuadDrawingTest : public RenderTest {
protected:
    RefPtr<RenderTarget> target = screen(40, 40);
    void SetUp() override { renderer.pushTarget(target); }
    const Surface& pixels() const { return *target->surface(); }
};

TEST_F(QuadDrawingTest, HalfOpacityHalvesPremultipliedValues)
{
    const uint32_t texel = argb(200, 180, 90, 40);
    RefPtr<Surface> texture = solidTexture(4, 4, texel);
    QuadCommand quad = plainQuad(texture, 0, 0);
    quad.opacity = 128;
    renderer.drawQuad(quad);
    // Opacity scales alpha and colours alike because the texels are premultiplied: 200, 180, 90
    // and 40 become 100, 90, 45 and 20.
    auto half = [](uint32_t c) { return static_cast<uint32_t>(std::lround(c * 128 / 255.0)); };
    EXPECT_TRUE(nearPixel(at(pixels(), 1, 38), argb(half(200), half(180), half(90), half(40))));
}

TEST_F(QuadDrawingTest, TintMultipliesColourAndOpacityLikeVertexColour)
{
    RefPtr<Surface> texture = solidTexture(4, 4, argb(200, 200, 100, 50));
    QuadCommand quad = plainQuad(texture, 0, 0);
    quad.color = {255, 128, 0};
    quad.opacity = 255;
    renderer.drawQuad(quad);
    // Green is 100 * 128 / 255, about 50, and blue is multiplied away; the tint has no alpha, so
    // 200 stays.
    EXPECT_TRUE(nearPixel(at(pixels(), 0, 39), argb(200, 200, 50, 0)));

    quad.transform = AffineTransform::translation(10, 0);
    quad.opacity = 102;  // 40 %
    renderer.drawQuad(quad);
    EXPECT_TRUE(nearPixel(at(pixels(), 10, 39), argb(80, 80, 20, 0)));
}

TEST_F(QuadDrawingTest, QuarterTurnLandsTurnedOnItsPixels)
{
    RefPtr<Surface> texture = makeTexture(4, 2, distinctTexel);
    QuadCommand quad = plainQuad(texture, 0, 0);
    // Counter-clockwise about the quad's origin, then to (12, 5): covers x 10..12, y 5..9.
    quad.transform = AffineTransform::translation(12, 5) * AffineTransform::rotation(kPi / 2);
    renderer.drawQuad(quad);
    EXPECT_EQ(renderer.stats().quads, 1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The top edge at design y 9 is row 40 - 9 = 31; pixel (10, 31) shows texel (3, 0) and
            // pixel (11, 34) texel (0, 1).
            bool inside = x >= 10 && x < 12 && y >= 31 && y < 35;
            // Turned a quarter counter-clockwise, the texture's right column becomes the top row.
            uint32_t expected = inside ? distinctTexel(3 - (y - 31), x - 10) : 0u;
            ASSERT_EQ(at(pixels(), x, y), expected) << x << "," << y;
        }
}

TEST_F(QuadDrawingTest, FrameStoredTurnedInTheSheetShowsUpright)
{
    RefPtr<Surface> frame = makeTexture(3, 2, distinctTexel);
    // The sheet holds the frame turned 90° clockwise, 2 wide and 3 high, after a 1-texel margin:
    // its right column is the frame's top row, its left column the frame's bottom row.
    RefPtr<Surface> sheet = solidTexture(4, 5, argb(255, 255, 0, 255));
    for (int y = 1; y < 4; ++y) {
        // Sheet row 1 holds the frame's column 0 and row 3 its column 2; the magenta left around
        // them shows if sampling strays.
        sheet->row(y)[2] = distinctTexel(y - 1, 0);
        sheet->row(y)[1] = distinctTexel(y - 1, 1);
    }
    QuadCommand upright = plainQuad(frame, 0, 0);
    QuadCommand turned = upright;
    turned.texture = sheet;
    // Measured in the sheet, 2 wide and 3 high, while the size copied from the upright quad stays
    // 3 by 2.
    turned.sourceRect = {1, 1, 2, 3};
    turned.sourceRotated = true;
    turned.transform = AffineTransform::translation(10, 0);
    for (bool flip : {false, true}) {
        upright.flipX = turned.flipX = flip;
        upright.transform.ty = turned.transform.ty = flip ? 10.0f : 0.0f;
        renderer.drawQuad(upright);
        renderer.drawQuad(turned);
        // Raised by 10, the quads fill rows 40 - 12 = 28 and 29, clear of the first pass in rows
        // 38 and 39.
        int top = flip ? 28 : 38;
        for (int y = top; y < top + 2; ++y)
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(at(pixels(), x + 10, y), at(pixels(), x, y)) << x << "," << y << " flip " << flip;
    }
}

TEST_F(QuadDrawingTest, FlipsMirrorTheTexture)
{
    RefPtr<Surface> texture = makeTexture(3, 2, distinctTexel);
    QuadCommand quad = plainQuad(texture, 0, 0);
    quad.flipX = true;
    quad.flipY = true;
    renderer.drawQuad(quad);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at(pixels(), x, 38 + y), distinctTexel(2 - x, 1 - y));
}

TEST_F(QuadDrawingTest, QuadsOffTheTargetAreSkipped)
{
    RefPtr<Surface> texture = solidTexture(8, 8, argb(255, 1, 2, 3));
    for (Vec2 p : {Vec2{-8, 5}, Vec2{40, 5}, Vec2{5, -8}, Vec2{5, 40}, Vec2{-100, -100}})
        renderer.drawQuad(plainQuad(texture, p.x, p.y));
    renderer.drawQuad(plainQuad(texture, -4, -4));  // a corner shows
    // A diamond centred on (-4, -4): its bounding box reaches into the target, the diamond does not.
    QuadCommand turnedAway = plainQuad(texture, 0, 0);
    // A side of 8 gives a half diagonal of 5.657, so the lowest corner goes to -4 - 5.657 =
    // -9.657. The box then reaches 1.657 on both axes, and only the turned outline shows that the
    // quad misses.
    turnedAway.transform = AffineTransform::translation(-4, -9.657f) * AffineTransform::rotation(kPi / 4);
    renderer.drawQuad(turnedAway);
    EXPECT_EQ(renderer.stats().quads, 1);
    EXPECT_EQ(renderer.stats().skipped, 6);
    EXPECT_EQ(at(pixels(), 3, 36), argb(255, 1, 2, 3));
    renderer.resetStats();
    EXPECT_EQ(renderer.stats().skipped, 0);
}

TEST_F(QuadDrawingTest, SolidAndGradientFillTheirRectangles)
{
    renderer.drawSolid({10, 4}, AffineTransform::translation(2, 2), Color4B(255, 0, 0, 128));
    // The colour is given straight but stored premultiplied, so red 255 at alpha 128 reads 128.
    EXPECT_TRUE(nearPixel(at(pixels(), 2, 37), argb(128, 128, 0, 0)));
    EXPECT_EQ(at(pixels(), 12, 37), 0u);
    EXPECT_EQ(at(pixels(), 2, 38), 0u);

    // The order is bottom left, bottom right, top left, top right: red grows to the right and blue
    // upwards.
    const Color4B corners[4] = {{0, 0, 0, 255}, {200, 0, 0, 255}, {0, 0, 200, 255}, {200, 0, 200, 255}};
    // Half a point into 21, a ramp to 200 has reached about 5; at 20.5 it is at about 195.
    renderer.drawGradient({21, 21}, AffineTransform::translation(10, 10), corners);
    // Pixel centres at 0.5 and 20.5 of a 21-point square: a fortieth from the corners.
    EXPECT_TRUE(nearPixel(at(pixels(), 10, 9), argb(255, 5, 0, 195), 2));    // top left
    EXPECT_TRUE(nearPixel(at(pixels(), 30, 9), argb(255, 195, 0, 195), 2));  // top right
    EXPECT_TRUE(nearPixel(at(pixels(), 30, 29), argb(255, 195, 0, 5), 2));   // bottom right
    EXPECT_TRUE(nearPixel(at(pixels(), 20, 19), argb(255, 100, 0, 100), 2)); // centre
}

}  // namespace
}  // namespace stage::testing
