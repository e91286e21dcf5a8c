// Drawing: one textured quad per particle, its size, spin and colour, the system's blend
// function, replaced textures, and particles that show nothing skipped.

#include "ParticleTestSupport.h"

#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

namespace stage::particletest {
namespace {

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2)
{
    // The channels arrive as int, so a difference can go negative before std::abs. A difference
    // equal to the tolerance still passes.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    // Alpha is left out of the comparison, so the alpha in an expected colour has no effect on the
    // result.
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << "rgb(" << +actual.r << "," << +actual.g << "," << +actual.b << ") expected rgb("
                                             << +expected.r << "," << +expected.g << "," << +expected.b << ")";
    return ::testing::AssertionSuccess();
}

// The colour a pixel is expected to have where no particle covers it.
constexpr Color4B kBlack{0, 0, 0, 255};

class DrawTest : public ParticleTest {
protected:
    Texture2D* texture(Color4B color, const std::string& key)
    {
        return stage->director().getTextureCache()->addImage(solidImage(8, 8, color), key);
    }
    // One resting 20-point particle at (50, 50) in the given colour, on a white texture.
    RefPtr<ParticleSystem> addSquare(const ValueMap& changes = {})
    {
        // The caller's changes are merged last, so they win over the 20-point size. The test of
        // invisible particles relies on this to pass a size of 0.
        RefPtr<ParticleSystem> system = addSystem(with(oneParticle(), with({{"startParticleSize", 20.0}}, changes)));
        system->setTexture(texture({255, 255, 255, 255}, "white"));
        return system;
    }
    Color4B at(float x, float y) const { return stage->pixelAt({x, y}); }
};

ValueMap startColor(float r, float g, float b, float a)
{
    // Start and finish get the same values, so the colour holds however many frames the particle
    // has lived.
    return {{"startColorRed", r}, {"startColorGreen", g}, {"startColorBlue", b}, {"startColorAlpha", a},
            {"finishColorRed", r}, {"finishColorGreen", g}, {"finishColorBlue", b}, {"finishColorAlpha", a}};
}

// Twenty points around 50 span 40 to 60. The samples are pixel centres: 40.5 and 59.5 are the
// first and last inside, 39.5 and 60.5 the first outside.
TEST_F(DrawTest, EachParticleIsAQuadOfItsSizeAroundItsPosition)
{
    addSquare(startColor(1, 0, 0, 1));
    stage->step();
    EXPECT_EQ(renderer().stats().quads, 1);
    EXPECT_TRUE(near(at(50.5f, 50.5f), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(40.5f, 40.5f), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(59.5f, 59.5f), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(39.5f, 50.5f), kBlack));
    EXPECT_TRUE(near(at(60.5f, 50.5f), kBlack));
}

TEST_F(DrawTest, SpinTurnsTheQuadAboutItsCentre)
{
    // Equal start and end angles keep the turn at 45 degrees for the whole life.
    addSquare(with(startColor(1, 1, 1, 1), {{"rotationStart", 45.0}, {"rotationEnd", 45.0}}));
    stage->step();
    // A 20-point square turned 45 degrees reaches 14 points along the axes, not into its corners.
    EXPECT_TRUE(near(at(50.5f, 62.5f), {255, 255, 255, 255}));
    // 37.5 is 12.5 points from the centre: outside the unturned square, which ends at 10, but
    // inside the turned one, which reaches 14.1.
    EXPECT_TRUE(near(at(37.5f, 50.5f), {255, 255, 255, 255}));
    // An offset of 8.5 on both axes lies inside the unturned square. Turned, the edge runs where
    // the two offsets add up to 14.1, and 17 is past it.
    EXPECT_TRUE(near(at(58.5f, 58.5f), kBlack));
    EXPECT_TRUE(near(at(41.5f, 41.5f), kBlack));
}

TEST_F(DrawTest, ColourAndOpacityComeFromTheParticleAndTheSystemsBlendFunction)
{
    struct Case {
        const char* what;
        BlendFunc blend;
        uint8_t systemOpacity;
        Color4B expected;  // a half-transparent red particle over grey (100, 100, 100)
    };
    // At half alpha over 100, red is 127.5 + 50 = 178 and the other channels 50. Additive keeps
    // the whole background: 127.5 + 100 = 228. Opacity 128 halves the alpha to about 0.25: 64 + 75
    // = 139. Straight alpha must match premultiplied; a colour multiplied by alpha twice would
    // give about 114.
    const Case cases[] = {
        {"premultiplied alpha", BlendFunc::ALPHA_PREMULTIPLIED, 255, {178, 50, 50, 255}},
        {"straight alpha, as files name it", BlendFunc::ALPHA_NON_PREMULTIPLIED, 255, {178, 50, 50, 255}},
        {"additive", BlendFunc::ADDITIVE, 255, {228, 100, 100, 255}},
        {"the system's own opacity", BlendFunc::ALPHA_PREMULTIPLIED, 128, {139, 75, 75, 255}},
    };
    for (const Case& c : cases) {
        // The grey goes into the scene before the system, because the particle has to blend over
        // it.
        RefPtr<LayerColor> grey = LayerColor::create({100, 100, 100, 255});
        scene->addChild(grey);
        RefPtr<ParticleSystem> system = addSquare(startColor(1, 0, 0, 0.5f));
        system->setBlendFunc(c.blend);
        system->setOpacity(c.systemOpacity);
        stage->step();
        EXPECT_TRUE(near(at(50.5f, 50.5f), c.expected)) << c.what;
        system->removeFromParent();
        grey->removeFromParent();
    }
}

TEST_F(DrawTest, ParticlesWithoutSizeOrAlphaAreSkipped)
{
    for (const ValueMap& invisible : {with(startColor(1, 1, 1, 1), {{"startParticleSize", 0.0}}), startColor(1, 1, 1, 0)}) {
        RefPtr<ParticleSystem> system = addSquare(invisible);
        stage->step();
        EXPECT_EQ(system->getParticleCount(), 1);
        // The particle is alive, yet neither counter moves: it is dropped before it counts as a
        // quad, even as a skipped one.
        EXPECT_EQ(renderer().stats().quads + renderer().stats().skipped, 0);
        system->removeFromParent();
    }
}

TEST_F(DrawTest, ReplacingTheTextureChangesWhatEveryParticleShows)
{
    RefPtr<ParticleSystem> system = addSquare(startColor(1, 1, 1, 1));
    stage->step();
    EXPECT_TRUE(near(at(50.5f, 50.5f), {255, 255, 255, 255}));

    // The particle's own colour is white, so the pixel shows the texture's colour unchanged.
    system->setTexture(texture({0, 255, 0, 255}, "green"));
    stage->step();
    EXPECT_TRUE(near(at(50.5f, 50.5f), {0, 255, 0, 255}));

    // Without a texture the particle lives on but draws nothing.
    system->setTexture(nullptr);
    stage->step();
    EXPECT_EQ(system->getParticleCount(), 1);
    EXPECT_TRUE(near(at(50.5f, 50.5f), kBlack));
}

TEST_F(DrawTest, ATextureFromAFileShowsOnScreen)
{
    writePng("artbase/particles/hb1.png", solidImage(4, 4, {0, 0, 255, 255}));
    // The plist names the image without a folder, so it has to be found beside the plist. The
    // position (30, 70) comes from the dictionary too, as this test never places the system
    // itself.
    writePlist("artbase/particles/petals.plist",
               with(oneParticle(), {{"textureFileName", "hb1.png"}, {"sourcePositionx", 30.0}, {"sourcePositiony", 70.0}}));
    RefPtr<ParticleSystem> system = ParticleSystem::create("particles/petals.plist");
    ASSERT_TRUE(system);
    scene->addChild(system);
    stage->step();
    EXPECT_TRUE(near(at(30.5f, 70.5f), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(50.5f, 50.5f), kBlack));
}

}  // namespace
}  // namespace stage::particletest
