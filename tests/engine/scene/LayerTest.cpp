/*
 * Tests layers both as sized nodes and as painted rectangles, in one colour or a gradient. The
 * drawing tests build a layer, set its size, colours or blending, let visit() draw it and compare
 * chosen pixels with computed values. The blending test draws into a RenderTexture of its own,
 * because its result depends on what is already there. designPixel counts from the lower-left
 * corner, so its coordinates match the layer's.
 */
#include "SceneTestSupport.h"

#include "scene/Layer.h"

namespace stage {
namespace {

using namespace scenetest;

using LayerTest = SceneTest;

TEST_F(LayerTest, LayersCoverTheVisibleAreaFromTheirLowerLeftCorner)
{
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getVisibleSize());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // With the anchor ignored, the position is the lower-left corner itself, so the box starts at
    // (10, 20).
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(10, 20));

    LayerColor* clear = LayerColor::create();
    EXPECT_EQ(clear->getContentSize(), Director::getInstance()->getVisibleSize());
    EXPECT_EQ(clear->getOpacity(), 0);
}

TEST_F(LayerTest, ColourLayersFillTheirSizeWithTheirColourAndOpacity)
{
    LayerColor* layer = LayerColor::create({255, 0, 0, 128}, 3, 2);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getColor(), Color3B::RED);
    EXPECT_EQ(layer->getOpacity(), 128);
    Image image = render(6, 4, [&] { layer->visit(); });
    // A 3 × 2 layer covers x 0 to 2 and y 0 to 1: (2, 1) is its last pixel, while (3, 1) and (2,
    // 2) are the first ones past each edge.
    EXPECT_TRUE(nearColor(designPixel(image, 2, 1), {255, 0, 0, 128}));
    EXPECT_TRUE(nearColor(designPixel(image, 3, 1), kClear));
    EXPECT_TRUE(nearColor(designPixel(image, 2, 2), kClear));

    layer->changeWidthAndHeight(5, 3);
    layer->setOpacity(255);
    image = render(6, 4, [&] { layer->visit(); });
    EXPECT_TRUE(nearColor(designPixel(image, 4, 2), kRed));
    EXPECT_TRUE(nearColor(designPixel(image, 5, 3), kClear));
    // Each call changes one side and keeps the other: 5 × 3 becomes 1 × 3, then 1 × 4.
    layer->changeWidth(1);
    layer->changeHeight(4);
    EXPECT_EQ(layer->getContentSize(), Size(1, 4));
}

TEST_F(LayerTest, ColourLayersBlendAsTheyAreTold)
{
    LayerColor* layer = LayerColor::create({0, 0, 255, 128}, 1, 1);
    auto over = [&](BlendFunc blend) {
        layer->setBlendFunc(blend);
        RenderTexture* target = RenderTexture::create(1, 1);
        target->beginWithClear(1, 0, 0, 1);
        layer->visit();
        target->end();
        return designPixel(target->newImage(), 0, 0);
    };
    // Over opaque red, an alpha of 128 leaves 255 × (1 - 128/255) = 127 red and adds 128 blue, and
    // the alphas sum to 255. With DISABLE the layer replaces the red outright, alpha included.
    EXPECT_TRUE(nearColor(over(BlendFunc::ALPHA_PREMULTIPLIED), {127, 0, 128, 255}));
    EXPECT_TRUE(nearColor(over(BlendFunc::DISABLE), {0, 0, 255, 128}));
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::DISABLE);
}

struct GradientCase {
    const char* what;
    Vec2 vector;
    bool compressed;
    // Expected at the pixels next to the bottom-left, bottom-right, top-left and top-right corners.
    Color4B corners[4];
};

TEST_F(LayerTest, GradientsRunFromStartToEndAlongTheVector)
{
    constexpr Color4B red = kRed, blue = kBlue, mid{128, 0, 128, 255};
    // Not compressed, a sideways vector reaches only (1 + √2 - 1) / (2√2) ≈ 15% into each end.
    constexpr Color4B nearRed{218, 0, 37, 255}, nearBlue{37, 0, 218, 255};
    const GradientCase cases[] = {
        {"down, the default", {0, -1}, true, {blue, blue, red, red}},
        {"right", {1, 0}, true, {red, blue, red, blue}},
        {"up and right", {1, 1}, true, {red, mid, mid, blue}},
        {"right, not compressed", {1, 0}, false, {nearRed, nearBlue, nearRed, nearBlue}},
    };
    constexpr int kSide = 100;
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.what);
        LayerGradient* layer = LayerGradient::create(kRed, kBlue);
        layer->changeWidthAndHeight(kSide, kSide);
        // The default case skips setVector, so it checks the direction a new gradient starts with.
        if (!(c.vector == Vec2{0, -1}))
            layer->setVector(c.vector);
        layer->setCompressedInterpolation(c.compressed);
        const Image image = render(kSide, kSide, [&] { layer->visit(); });
        const int points[4][2] = {{0, 0}, {kSide - 1, 0}, {0, kSide - 1}, {kSide - 1, kSide - 1}};
        // Pixel centres lie half a pixel inside the edge, so a corner is already 0.5% along the
        // gradient, about 1 in 255; the tolerance of 4 absorbs that.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(nearColor(designPixel(image, points[i][0], points[i][1]), c.corners[i], 4)) << "corner " << i;
    }
}

TEST_F(LayerTest, GradientOpacitiesAndTheNodeOpacityMultiply)
{
    LayerGradient* layer = LayerGradient::create({0, 255, 0, 255}, {0, 255, 0, 0}, Vec2(1, 0));
    layer->changeWidthAndHeight(100, 1);
    layer->setOpacity(128);
    EXPECT_EQ(layer->getStartOpacity(), 255);
    EXPECT_EQ(layer->getEndOpacity(), 0);
    const Image image = render(100, 1, [&] { layer->visit(); });
    // The start alpha is 255 × 128/255 = 128. Pixel centres at 0.5, 50.5 and 99.5 of 100 leave
    // 99.5%, 49.5% and 0.5% of it: about 127, 63 and 1.
    EXPECT_TRUE(nearColor(designPixel(image, 0, 0), {0, 255, 0, 127}, 3));
    EXPECT_TRUE(nearColor(designPixel(image, 50, 0), {0, 255, 0, 63}, 3));
    EXPECT_LE(designPixel(image, 99, 0).a, 2);

    layer->setStartColor(Color3B::RED);
    layer->setEndColor(Color3B::BLUE);
    EXPECT_EQ(layer->getStartColor(), Color3B::RED);
    EXPECT_EQ(layer->getEndColor(), Color3B::BLUE);
}

}  // namespace
}  // namespace stage
