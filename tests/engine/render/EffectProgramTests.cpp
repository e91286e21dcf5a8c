// The highlight program, through the renderer.

#include "RenderTestSupport.h"

#include "render/HighlightProgram.h"

namespace stage::testing {
namespace {

// Runs a brightening program over texels, both directly on a pixel array and through the renderer,
// and checks the resulting pixels and the program's uniforms. Each test works on its own clone of
// the cached program, so a uniform set here does not reach the shared one. draw() renders one
// turned quad with a given program, or with none for null, into a new target, and tests compare
// such targets pixel by pixel. The left half of the texture is one flat colour, so results there
// can be worked out by hand.
class HighlightTest : public RenderTest {
protected:
    RefPtr<Surface> texture = makeTexture(6, 6, [](int x, int y) { return x < 3 ? argb(230, 100, 150, 220) : distinctTexel(x, y); });
    RefPtr<EffectProgram> highlight = ProgramCache::getInstance().getProgram("highLight")->clone();

    // The texture drawn turned and scaled, so the program runs on texels before resampling.
    RefPtr<RenderTarget> draw(const EffectProgram* program, float x = 0)
    {
        RefPtr<RenderTarget> target = screen(20, 20);
        QuadCommand quad = plainQuad(texture, 0, 0);
        quad.transform = AffineTransform::translation(10, 2) * AffineTransform::rotation(0.3f) * AffineTransform::scaling(1.7f, 1.7f);
        quad.program = program;
        renderer.pushTarget(target);
        renderer.drawQuad(quad);
        renderer.popTarget();
        return target;
    }
};

TEST_F(HighlightTest, RegisteredAtStartAndClonedWithItsUniforms)
{
    ASSERT_NE(ProgramCache::getInstance().getProgram("highLight"), nullptr);
    EXPECT_EQ(ProgramCache::getInstance().getProgram("nope"), nullptr);
    // Set before cloning, so the copy has a value of its own to bring along.
    highlight->setUniform("highLight", 1.3f);
    RefPtr<EffectProgram> copy = highlight->clone();
    EXPECT_FLOAT_EQ(copy->getUniform("highLight"), 1.3f);
    copy->setUniform("highLight", 2.0f);
    EXPECT_FLOAT_EQ(highlight->getUniform("highLight"), 1.3f);
    EXPECT_TRUE(copy->hasUniform("highLight"));
    EXPECT_FALSE(copy->hasUniform("glow"));
}

TEST_F(HighlightTest, UnderAnotherNameKeepsItsNameAndUniformWhenCloned)
{
    // The program's name and the uniform's key are separate: renamed to glow, it still answers to
    // highLight.
    RefPtr<EffectProgram> named = makeAutoreleased<HighlightProgram>("glow");
    named->setUniform("highLight", 1.3f);
    RefPtr<EffectProgram> copy = named->clone();
    EXPECT_EQ(copy->getName(), "glow");
    EXPECT_FLOAT_EQ(copy->getUniform("highLight"), 1.3f);
    highlight->setUniform("highLight", 1.3f);
    const Surface &a = *draw(highlight)->surface(), &b = *draw(copy)->surface();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(at(a, x, y), at(b, x, y)) << x << "," << y;
}

TEST_F(HighlightTest, AtOneLeavesPixelsExactlyUnchanged)
{
    highlight->setUniform("highLight", 1.0f);
    RefPtr<RenderTarget> plain = draw(nullptr), lit = draw(highlight);
    const Surface &a = *plain->surface(), &b = *lit->surface();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(at(a, x, y), at(b, x, y)) << x << "," << y;
}

TEST_F(HighlightTest, BrightensColourAndClampsToAlpha)
{
    highlight->setUniform("highLight", 1.3f);
    // With 1.3 the channels become 130, 195 and 286, and the last is cut to the alpha of 230 to
    // keep the pixel premultiplied.
    uint32_t pixels[2] = {argb(230, 100, 150, 220), argb(0, 0, 0, 0)};
    highlight->apply(pixels, 2);
    EXPECT_TRUE(nearPixel(pixels[0], argb(230, 130, 195, 230)));
    EXPECT_EQ(pixels[1], 0u);

    RefPtr<RenderTarget> target = screen(10, 10);
    QuadCommand quad = plainQuad(texture, 0, 0);
    quad.program = highlight;
    renderer.pushTarget(target);
    renderer.drawQuad(quad);
    // Pixel (1, 5) lies in the flat half (x below 3), so the drawn result must match the one
    // worked out above.
    EXPECT_TRUE(nearPixel(at(*target->surface(), 1, 5), argb(230, 130, 195, 230)));
    EXPECT_EQ(at(*texture, 1, 1), argb(230, 100, 150, 220)) << "the texture itself is untouched";
}

}  // namespace
}  // namespace stage::testing
