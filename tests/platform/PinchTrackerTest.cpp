#include "showcase/PinchTracker.h"

#include <gtest/gtest.h>

namespace festoria::showcase {
namespace {

TEST(PinchTracker, MeasuresFromTheSecondFingerAndIgnoresAThird)
{
    PinchTracker pinch;
    pinch.down(3, {0, 0});
    EXPECT_FALSE(pinch.pinching());
    EXPECT_FLOAT_EQ(pinch.scale(), 1);
    pinch.down(5, {10, 0});
    pinch.down(6, {50, 50});  // a third finger is not part of the pinch
    EXPECT_EQ(pinch.fingers(), 2);
    pinch.move(6, {70, 70});
    pinch.move(5, {0, 30});   // three times as far, a quarter turn counter-clockwise
    EXPECT_FLOAT_EQ(pinch.scale(), 3);
    EXPECT_NEAR(pinch.turnDegrees(), -90, 1e-4);
    EXPECT_EQ(pinch.centre(), (stage::Vec2{0, 15}));
    pinch.up(3);
    EXPECT_FALSE(pinch.pinching());
    EXPECT_FLOAT_EQ(pinch.turnDegrees(), 0);
}

TEST(PinchTracker, FingersOnOneSpotGiveNoEndlessScale)
{
    PinchTracker pinch;
    pinch.down(0, {20, 20});
    pinch.down(1, {20, 20});  // the mirrored finger starts under the mouse
    EXPECT_FLOAT_EQ(pinch.scale(), 1);
    EXPECT_FLOAT_EQ(pinch.turnDegrees(), 0);
    pinch.move(1, {24, 20});
    EXPECT_FLOAT_EQ(pinch.scale(), 4);
}

}  // namespace
}  // namespace festoria::showcase
