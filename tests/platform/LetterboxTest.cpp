#include "desktop/FingerSlots.h"
#include "desktop/Letterbox.h"

#include <gtest/gtest.h>

namespace festoria {
namespace {

using stage::Vec2;

TEST(Letterbox, FitsTheFrameCentredWithBarsOnTheLongSide)
{
    struct Case { PixelSize frame, drawable; int x, y, width, height; };
    const Case cases[] = {
        {{540, 960}, {540, 960}, 0, 0, 540, 960},        // same size
        {{540, 960}, {1080, 1920}, 0, 0, 1080, 1920},    // same shape, twice the pixels
        {{540, 960}, {1000, 960}, 230, 0, 540, 960},     // wider: bars left and right
        {{540, 960}, {540, 1200}, 0, 120, 540, 960},     // taller: bars above and below
        {{1080, 1920}, {1920, 1080}, 656, 0, 608, 1080}, // a portrait frame on a landscape screen
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(c.frame, c.drawable);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
    }
}

TEST(Letterbox, MapsThePictureBackOntoTheFrameExactly)
{
    const Letterbox box = Letterbox::fit({540, 960}, {1540, 1920});  // twice the size, 230 px bars
    ASSERT_EQ(box.x, 230);
    EXPECT_EQ(box.toFrame({230, 0}), (Vec2{0, 0}));
    EXPECT_EQ(box.toFrame({230 + 1080, 1920}), (Vec2{540, 960}));
    // The centre of drawable pixel (231, 1) lies in frame pixel (0, 0), a quarter of the way in.
    EXPECT_EQ(box.toFrame({231.5f, 1.5f}), (Vec2{0.75f, 0.75f}));
    EXPECT_TRUE(box.contains({230, 0}));
    EXPECT_FALSE(box.contains({229.9f, 5}));
    EXPECT_FALSE(box.contains({230 + 1080, 5}));
    const Vec2 clamped = box.clampToFrame({-20, 2000});
    EXPECT_EQ(clamped.x, 0);
    EXPECT_LT(clamped.y, 960);
    EXPECT_GT(clamped.y, 959.99f);
}

TEST(FingerSlots, GivesTheSmallestFreeIdAndKeepsItWhileDown)
{
    FingerSlots slots;
    const PointerKey mouse = PointerKey::mouse();
    const PointerKey a = PointerKey::touchScreen(7, 100), b = PointerKey::touchScreen(7, 101);
    EXPECT_EQ(slots.acquire(a), 0);
    EXPECT_EQ(slots.acquire(mouse), 1);
    EXPECT_EQ(slots.acquire(a), 0);  // asking again changes nothing
    EXPECT_EQ(slots.release(a), 0);
    EXPECT_FALSE(slots.find(a));
    EXPECT_EQ(slots.acquire(b), 0);  // the freed id comes back first
    EXPECT_EQ(slots.find(mouse), 1);
    EXPECT_FALSE(slots.release(PointerKey::mirroredFinger()));
}

}  // namespace
}  // namespace festoria
