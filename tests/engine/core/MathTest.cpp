/*
 * Checks the 2D transforms, rectangles and vectors, and with them the conventions that other code
 * relies on. Angles are in radians and grow counter-clockwise, a product of transforms applies its
 * right operand first, and a rectangle leaves out its right and top edges.
 */
#include "core/Math.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

// The absolute tolerance leaves room for float rounding in the sines and cosines.
void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(MathTest, TransformCompositionAppliesRightOperandFirst)
{
    auto move = AffineTransform::translation(10, 0);
    auto turn = AffineTransform::rotation(kPi / 2);  // counter-clockwise
    // The turn takes (1, 0) to (0, 1) and the move then gives (10, 1). In the other order the move
    // gives (11, 0) first, which turns into (0, 11).
    expectNear((move * turn).apply(Vec2{1, 0}), Vec2{10, 1});
    expectNear((turn * move).apply(Vec2{1, 0}), Vec2{0, 11});
}

TEST(MathTest, InverseUndoesTheTransform)
{
    // Uneven scaling under a rotation makes the order of the inverse steps matter.
    AffineTransform t = AffineTransform::translation(5, -3) * AffineTransform::rotation(0.7f) * AffineTransform::scaling(2, 0.5f);
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, 4}, Vec2{-7, 2.5f}})
        expectNear(t.inverse().apply(t.apply(p)), p);
    EXPECT_TRUE(AffineTransform::scaling(0, 1).inverse().isIdentity());  // singular: no NaNs
}

TEST(MathTest, RectBoundsOfATurnedRectangle)
{
    // The corners land on (0, 0), (√2, √2), (0, 2√2) and (-√2, √2), and the result is the upright
    // box around them.
    Rect r = AffineTransform::rotation(kPi / 4).apply(Rect{0, 0, 2, 2});
    EXPECT_NEAR(r.getMinX(), -std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(r.getMaxX(), std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(r.size.height, 2 * std::sqrt(2.0f), 1e-4f);
}

TEST(MathTest, RectContainsLeftAndBottomEdgesButNotRightAndTop)
{
    Rect r{0, 0, 10, 10};
    struct Case { Vec2 p; bool inside; };
    for (auto c : {Case{{0, 0}, true}, Case{{9.99f, 5}, true}, Case{{10, 5}, false}, Case{{5, 10}, false}, Case{{-0.01f, 5}, false}})
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(MathTest, RectIntersection)
{
    EXPECT_EQ(Rect(0, 0, 10, 10).intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    // Rectangles that do not meet give the default rectangle, not one with a negative size.
    EXPECT_EQ(Rect(0, 0, 10, 10).intersection(Rect(20, 0, 5, 5)), Rect());
    EXPECT_EQ(Rect(0, 0, 1, 1).unionWithRect(Rect(2, 3, 1, 1)), Rect(0, 0, 3, 4));
}

TEST(MathTest, VectorAngles)
{
    EXPECT_NEAR(Vec2(0, 1).getAngle(), kPi / 2, 1e-6f);
    // The angle is signed and runs from this vector to the argument, so swapping the two flips the
    // sign.
    EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, 1)), kPi / 2, 1e-6f);
    EXPECT_NEAR(Vec2(0, 1).getAngle(Vec2(1, 0)), -kPi / 2, 1e-6f);
    // Seen from the pivot (1, 1) the point lies at (1, 0). Half a turn makes that (-1, 0), which
    // is (0, 1) again in absolute terms.
    expectNear(Vec2(2, 1).rotateByAngle(Vec2(1, 1), kPi), Vec2(0, 1));
}

}  // namespace
}  // namespace stage
