// Render targets: row order, read-back, nesting, and surfaces from images.

#include "RenderTestSupport.h"

#include "io/Image.h"

namespace stage::testing {
namespace {

const uint32_t kRed = argb(255, 255, 0, 0), kBlue = argb(255, 0, 0, 255);

class TargetTest : public RenderTest {};

// A texture red in its top row and blue in its bottom row.
RefPtr<Surface> redOverBlue()
{
    // Rows 1 to 4 are green, so a row read off by one shows as green instead of passing for red or
    // blue.
    return makeTexture(8, 6, [](int, int y) { return y == 0 ? kRed : y == 5 ? kBlue : argb(255, 0, 128, 0); });
}

TEST_F(TargetTest, OffscreenReadsBackUprightWhileItsTextureShowsUpsideDown)
{
    // An offscreen target keeps its rows bottom-up, so drawing the picture upright puts its red
    // top row into surface row 5 and its blue bottom row into row 0.
    RefPtr<RenderTarget> offscreen = RenderTarget::createOffscreen(8, 6);
    ASSERT_TRUE(offscreen->isBottomUp());
    RefPtr<Surface> texture = redOverBlue();
    renderer.pushTarget(offscreen);
    renderer.drawQuad(plainQuad(texture, 0, 0));
    renderer.popTarget();

    // GPU row order: the picture's top is the surface's last row.
    EXPECT_EQ(at(*offscreen->surface(), 3, 5), kRed);
    EXPECT_EQ(at(*offscreen->surface(), 3, 0), kBlue);
    std::vector<uint8_t> upright = offscreen->readPixelsUpright();
    // 8 × 6 pixels of 4 bytes give 192 bytes, in RGBA order with the top row first. The first four
    // bytes are therefore the red corner and the last four the blue one.
    ASSERT_EQ(upright.size(), 8u * 6 * 4);
    EXPECT_EQ(std::vector<uint8_t>(upright.begin(), upright.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(upright.end() - 4, upright.end()), (std::vector<uint8_t>{0, 0, 255, 255}));

    // Twelve rows hold two six-row copies. Design y runs upwards, so the quad at y = 6 fills pixel
    // rows 0 to 5 and the one at y = 0 fills rows 6 to 11.
    RefPtr<RenderTarget> frame = screen(8, 12);
    renderer.pushTarget(frame);
    QuadCommand plain = plainQuad(offscreen->surface(), 0, 6);
    renderer.drawQuad(plain);
    QuadCommand flipped = plainQuad(offscreen->surface(), 0, 0);
    flipped.flipY = true;
    renderer.drawQuad(flipped);
    EXPECT_EQ(at(*frame->surface(), 2, 0), kBlue) << "plain sprite of a render target shows it upside down";
    EXPECT_EQ(at(*frame->surface(), 2, 5), kRed);
    EXPECT_EQ(at(*frame->surface(), 2, 6), kRed) << "flipped sprite shows it upright";
    EXPECT_EQ(at(*frame->surface(), 2, 11), kBlue);
}

TEST_F(TargetTest, ReadBackUnpremultiplies)
{
    RefPtr<RenderTarget> screenTarget = screen(2, 1);
    // Surfaces hold premultiplied colour, written here directly. Reading back divides by alpha: 64
    // × 255 / 128 rounds to 128 and 32 × 255 / 128 to 64. The pixel with alpha 0 has nothing to
    // divide by and must come out as four zeros.
    screenTarget->surface()->row(0)[0] = argb(128, 64, 32, 0);
    screenTarget->surface()->row(0)[1] = 0;
    std::vector<uint8_t> rgba = screenTarget->readPixelsUpright();
    EXPECT_EQ(rgba, (std::vector<uint8_t>{128, 64, 0, 128, 0, 0, 0, 0}));
}

TEST_F(TargetTest, TargetsNestAndPopInAnyOrder)
{
    RefPtr<RenderTarget> a = screen(4, 4), b = RenderTarget::createOffscreen(4, 4), c = RenderTarget::createOffscreen(4, 4);
    // Each fill covers one design point at the origin, the bottom-left corner. That is pixel (0,
    // 3) in the screen target a, whose rows run top-down, and (0, 0) in the offscreen b and c.
    auto fill = [&](Color4B colour) { renderer.drawSolid({1, 1}, AffineTransform::identity(), colour); };
    EXPECT_EQ(renderer.currentTarget(), nullptr);
    renderer.pushTarget(a);
    renderer.pushTarget(b);
    fill({255, 0, 0, 255});
    renderer.pushTarget(c);
    // The stack is now a, b, c, b. Both entries of b draw into one surface, so the green laid down
    // here replaces the earlier red, and popping this entry must lead back to c.
    renderer.pushTarget(b);  // the same target twice
    fill({0, 255, 0, 255});
    renderer.popTarget();
    EXPECT_EQ(renderer.currentTarget(), c.get());
    fill({0, 0, 255, 255});
    renderer.popTarget();
    renderer.popTarget();
    EXPECT_EQ(renderer.currentTarget(), a.get());
    fill({255, 255, 255, 255});
    renderer.popTarget();
    renderer.popTarget();  // one too many: harmless
    EXPECT_EQ(renderer.currentTarget(), nullptr);

    EXPECT_EQ(at(*a->surface(), 0, 3), argb(255, 255, 255, 255));
    EXPECT_EQ(at(*b->surface(), 0, 0), argb(255, 0, 255, 0));
    EXPECT_EQ(at(*c->surface(), 0, 0), argb(255, 0, 0, 255));
    // The opposite corner stays untouched, which shows that the white fill landed at the bottom of
    // a.
    EXPECT_EQ(at(*a->surface(), 0, 0), 0u);
}

TEST_F(TargetTest, ScreenMapsTheDesignAreaOntoTheFrame)
{
    RefPtr<RenderTarget> frame = RenderTarget::createScreen(1080, 1920, Size(640, 1137.78f));
    // 1080 / 640 = 1.6875, and the design height 1137.78 × 1.6875 gives the frame's 1920 rows.
    EXPECT_NEAR(frame->designToPixels().a, 1.6875f, 1e-4f);
    Vec2 topRight = frame->designToPixels().apply(Vec2{640, 1137.78f});
    EXPECT_NEAR(topRight.x, 1080, 1e-2);
    // The design's top edge lands on pixel row 0, because the mapping turns the y axis over.
    EXPECT_NEAR(topRight.y, 0, 1e-2);
    // A width of 0 and one of 20000 are both refused with null, so callers of create have to check
    // the result.
    EXPECT_EQ(Surface::create(0, 10), nullptr);
    EXPECT_EQ(Surface::create(20000, 10), nullptr);
}

TEST_F(TargetTest, SurfaceFromImagePremultiplies)
{
    // The image holds straight RGBA. At alpha 128 the red 255 becomes 128 and the green 128
    // becomes 64 (128 × 128 / 255), while the opaque second pixel keeps its values.
    Image image(2, 1, {255, 128, 0, 128, 10, 20, 30, 255});
    RefPtr<Surface> surface = Surface::createFromImage(image);
    EXPECT_EQ(at(*surface, 0, 0), argb(128, 128, 64, 0));
    EXPECT_EQ(at(*surface, 1, 0), argb(255, 10, 20, 30));
}

}  // namespace
}  // namespace stage::testing
