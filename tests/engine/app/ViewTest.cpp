// The view's geometry under each resolution policy, and the pixel ↔ design mapping.

#include "app/View.h"
#include "core/RefPtr.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

// Runs one table of frame sizes, design sizes and policies through three tests, with a fresh view
// for each row. The first compares scale, visible size and visible origin with the row's numbers,
// the second maps the frame's corners, and the third sends pixels to design points and back. A row
// added to the table is picked up by these three without further code. The last test stands apart:
// it changes the frame of a view that is already set up.
struct GeometryCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Size visible;
    Vec2 origin;
};

// 640 × 1137.78 and 720 × 960 are the design sizes widened to the phone's and the tablet's
// aspect ratio, as the game sets them.
const GeometryCase kGeometry[] = {
    {"phone, no border, crops the sides", {1080, 1920}, {640, 960}, ResolutionPolicy::NO_BORDER, 2, 2, {540, 960}, {50, 0}},
    {"phone, no border, widened design", {1080, 1920}, {640, 1920 / 1.6875f}, ResolutionPolicy::NO_BORDER, 1.6875f,
     1.6875f, {640, 1137.78f}, {0, 0}},
    {"tablet, no border, crops top and bottom", {1536, 2048}, {640, 960}, ResolutionPolicy::NO_BORDER, 2.4f, 2.4f,
     {640, 853.33f}, {0, 53.33f}},
    {"tablet, no border, widened design", {1536, 2048}, {720, 960}, ResolutionPolicy::NO_BORDER, 2.13333f, 2.13333f,
     {720, 960}, {0, 0}},
    {"phone, show all, bars above and below", {1080, 1920}, {640, 960}, ResolutionPolicy::SHOW_ALL, 1.6875f, 1.6875f,
     {640, 1137.78f}, {0, -88.89f}},
    {"phone, exact fit", {1080, 1920}, {640, 960}, ResolutionPolicy::EXACT_FIT, 1.6875f, 2, {640, 960}, {0, 0}},
    {"phone, fixed height", {1080, 1920}, {640, 960}, ResolutionPolicy::FIXED_HEIGHT, 2, 2, {540, 960}, {0, 0}},
    {"phone, fixed width", {1080, 1920}, {640, 960}, ResolutionPolicy::FIXED_WIDTH, 1.6875f, 1.6875f,
     {640, 1137.78f}, {0, 0}},
    {"design equal to the frame", {640, 960}, {640, 960}, ResolutionPolicy::NO_BORDER, 1, 1, {640, 960}, {0, 0}},
};

RefPtr<View> makeView(const GeometryCase& c)
{
    RefPtr<View> view = View::create("test", c.frame);
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    return view;
}

// Row one, worked through: the ratios are 1080 / 640 = 1.6875 and 1920 / 960 = 2, and no border
// takes the larger. 1080 / 2 leaves 540 of the 640 points visible, and the 100 cropped points
// split evenly, so x starts at 50. Show all takes the smaller ratio, which makes the origin
// negative: (960 - 1137.78) / 2 = -88.89.
TEST(ViewGeometry, ScaleVisibleSizeAndOriginPerPolicy)
{
    for (const auto& c : kGeometry) {
        SCOPED_TRACE(c.name);
        RefPtr<View> view = makeView(c);
        // The tolerances allow for the rounding in the table, such as 2.13333 for 2048 / 960.
        EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-4);
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 0.01);
        EXPECT_NEAR(view->getVisibleOrigin().x, c.origin.x, 0.01);
        EXPECT_NEAR(view->getVisibleOrigin().y, c.origin.y, 0.01);
    }
}

TEST(ViewGeometry, FrameCornersAreTheVisibleRectangleCorners)
{
    for (const auto& c : kGeometry) {
        SCOPED_TRACE(c.name);
        RefPtr<View> view = makeView(c);
        const Vec2 origin = view->getVisibleOrigin();
        const Size visible = view->getVisibleSize();
        // Pixels have their origin at the top left; design points at the bottom left.
        EXPECT_TRUE(view->pixelsToDesign({0, c.frame.height}).fuzzyEquals(origin, 0.01f));
        // For row one the pixel (1080, 0) becomes (50 + 540, 960) = (590, 960).
        EXPECT_TRUE(view->pixelsToDesign({c.frame.width, 0}).fuzzyEquals(origin + Vec2(visible), 0.01f));
        EXPECT_TRUE(view->pixelsToDesign({0, 0}).fuzzyEquals({origin.x, origin.y + visible.height}, 0.01f));
    }
}

TEST(ViewGeometry, PixelDesignRoundTrip)
{
    // The last row's frame is only 640 × 960, so {1079, 1919} lies outside it. The round trip must
    // hold there too, which it would not if the mapping clamped to the frame.
    const Vec2 pixels[] = {{0, 0}, {1, 1}, {539.5f, 960.25f}, {1079, 1919}, {333, 17}};
    for (const auto& c : kGeometry) {
        SCOPED_TRACE(c.name);
        RefPtr<View> view = makeView(c);
        for (Vec2 p : pixels)
            EXPECT_TRUE(view->designToPixels(view->pixelsToDesign(p)).fuzzyEquals(p, 1e-3f)) << p.x << "," << p.y;
    }
}

TEST(ViewGeometry, ResizingTheFrameKeepsThePolicy)
{
    RefPtr<View> view = View::create("test", {1080, 1920});
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    // The design size and policy are not set again, so the view has to apply the stored ones to
    // the new frame: the larger of 1536 / 640 = 2.4 and 2048 / 960 = 2.13 wins, and (960 - 2048 /
    // 2.4) / 2 = 53.33.
    view->setFrameSize({1536, 2048});
    EXPECT_NEAR(view->getScaleX(), 2.4f, 1e-4);
    EXPECT_NEAR(view->getVisibleOrigin().y, 53.33f, 0.01);
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{640, 960}));
}

}  // namespace
}  // namespace stage
