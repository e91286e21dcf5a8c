// The brightness highlight on real pixels: 1.0 leaves a picture exactly as it was, 1.3 makes it
// 30 % brighter (clamped, then tinted by the sprite's colour), the pulse 1.0 -> 1.3 -> 1.0 ends on
// the plain picture, and the program is cached once while every picture keeps its own value.

#include "HighLightUtil.h"

#include "support/RunningLayer.h"

#include "io/Image.h"
#include "render/HighlightProgram.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"
#include "time/Actions.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using stage::Color4B;
using stage::Vec2;

namespace {

// A 40 x 40 picture of four opaque 20 x 20 quarters, straight RGBA.
const Color4B kQuarters[4] = {{100, 150, 200, 255}, {40, 80, 120, 255}, {200, 220, 250, 255}, {0, 190, 20, 255}};
// Lower left corner of the picture on screen, which spans (180, 280)-(220, 320).
const Vec2 kPictureCorner{180, 280};

// Fills the pixels row by row from the top and turns them into a sprite.
stage::Sprite* quartersSprite()
{
    std::vector<uint8_t> rgba(40 * 40 * 4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Integer division picks the quarter: x = 25, y = 5 gives 0 * 2 + 1 = 1, the top right
            // one; x = 5, y = 25 gives 1 * 2 + 0 = 2, the bottom left one.
            const Color4B& c = kQuarters[(y / 20) * 2 + x / 20];
            uint8_t* p = &rgba[(y * 40 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return stage::Sprite::createWithTexture(stage::Texture2D::createWithImage(stage::Image(40, 40, std::move(rgba))));
}

class HighLightUtilTest : public testing::Test {
protected:
    // Draws the sprite once without a highlight and keeps the whole screen as the reference for
    // "exactly as it was".
    HighLightUtilTest()
    {
        sprite = quartersSprite();
        // The sprite is placed by its middle, half of 40 away from the corner.
        sprite->setPosition(kPictureCorner + Vec2{20, 20});
        running.layer()->addChild(sprite);
        running.stage().step();
        plain = running.stage().readPixels();
    }

    // The middle of quarter q on screen (quarter 0 is the picture's top left).
    Color4B quarterOnScreen(int q)
    {
        // Screen y grows upwards while image rows run down, so the top quarters take the larger y.
        // Quarter 3 is read at (210, 290), with half a pixel added to hit the pixel's centre.
        const float x = kPictureCorner.x + (q % 2 ? 30 : 10), y = kPictureCorner.y + (q / 2 ? 10 : 30);
        return running.stage().pixelAt({x + 0.5f, y + 0.5f});
    }
    // Needs a sprite that already has a program; the pointer is not checked here.
    float uniformOf(stage::Sprite* s) const { return s->getEffectProgram()->getUniform(HighLightUtil::kUniform); }

    RunningLayer running;
    stage::Sprite* sprite = nullptr;
    std::vector<uint8_t> plain;
};

TEST_F(HighLightUtilTest, OneLeavesThePictureExactlyAsItWas)
{
    HighLightUtil::setHiLight(sprite, 1.0f);
    running.stage().step();
    // Makes sure the highlight is really in use, as equal pixels would also result from no program
    // at all.
    ASSERT_NE(sprite->getEffectProgram(), nullptr);
    EXPECT_EQ(running.stage().readPixels(), plain);
}

// Brightening is clamped before the tint applies. The red of quarter 2 goes 200 * 1.3 = 260,
// clamped to 255, then times 128 / 255 to 128; clamping last would give about 131.
TEST_F(HighLightUtilTest, OnePointThreeIsThirtyPercentBrighterThenTinted)
{
    const struct {
        stage::Color3B tint;
        Color4B expected[4];
    } cases[] = {
        {stage::Color3B::WHITE, {{130, 195, 255, 255}, {52, 104, 156, 255}, {255, 255, 255, 255}, {0, 247, 26, 255}}},
        {{128, 255, 255}, {{65, 195, 255, 255}, {26, 104, 156, 255}, {128, 255, 255, 255}, {0, 247, 26, 255}}},
    };
    // Set once for both cases: changing the sprite's colour leaves the highlight in place.
    HighLightUtil::setHiLight(sprite, 1.3f);
    for (const auto& c : cases) {
        sprite->setColor(c.tint);
        running.stage().step();
        for (int q = 0; q < 4; ++q) {
            const Color4B seen = quarterOnScreen(q);
            // One step of tolerance leaves room for rounding, as in 130 * 128 / 255 = 65.25.
            EXPECT_NEAR(seen.r, c.expected[q].r, 1) << "quarter " << q << ", tint red " << int(c.tint.r);
            EXPECT_NEAR(seen.g, c.expected[q].g, 1) << "quarter " << q;
            EXPECT_NEAR(seen.b, c.expected[q].b, 1) << "quarter " << q;
        }
    }
}

// Half a second is 30 frames each way. The value is linear, so after 15 frames it is 1.0 + 0.3 / 2
// = 1.15, and the way back passes the same value at frame 45.
TEST_F(HighLightUtilTest, ThePulseBrightensAndEndsOnThePlainPicture)
{
    auto* up = HigthLIghtAction::create(0.5f, 1.0f, 1.3f);
    sprite->runAction(stage::Sequence::create(up, up->reverse()));
    stage::Sprite* twin = quartersSprite();
    running.layer()->addChild(twin);
    // The twin runs its own copy of the upward half, with no way back, and therefore stays at 1.3
    // after frame 30.
    twin->runAction(up->clone());

    running.stage().step(15);
    EXPECT_NEAR(uniformOf(sprite), 1.15f, 1e-4);
    EXPECT_NEAR(uniformOf(twin), 1.15f, 1e-4) << "the clone runs the same values";
    running.stage().step(15);
    EXPECT_FLOAT_EQ(uniformOf(sprite), 1.3f);
    EXPECT_EQ(quarterOnScreen(0).r, 130);
    running.stage().step(15);
    EXPECT_NEAR(uniformOf(sprite), 1.15f, 1e-4);
    EXPECT_FLOAT_EQ(uniformOf(twin), 1.3f) << "and stops at its end";
    running.stage().step(15);
    EXPECT_FLOAT_EQ(uniformOf(sprite), 1.0f);
    // The twin is still on screen and has to go before the frame can match the reference, which
    // was taken without it.
    twin->removeFromParent();
    running.stage().step();
    EXPECT_EQ(running.stage().readPixels(), plain);
}

// A program of another kind, without the highlight's uniform.
class InvertProgram : public stage::EffectProgram {
public:
    InvertProgram() : EffectProgram("invert") {}
    // Keeps the top byte of each pixel and flips the lower three.
    void apply(uint32_t* pixels, size_t count) const override
    {
        for (size_t i = 0; i < count; ++i)
            pixels[i] = (pixels[i] & 0xff000000u) | (~pixels[i] & 0x00ffffffu);
    }
    // The class has no state of its own, so a new object serves as the copy.
    EffectProgram* clone() const override { return stage::makeAutoreleased<InvertProgram>(); }
};

// The cache holds one program as a pattern. Each sprite gets a copy on its first highlight, and
// later calls change the value in that copy, so pictures do not affect each other.
TEST_F(HighLightUtilTest, TheProgramIsCachedOnceAndEachPictureKeepsItsOwnValue)
{
    HighLightUtil::setHiLight(sprite, 1.3f);
    stage::EffectProgram* cached = stage::ProgramCache::getInstance().getProgram(HighLightUtil::kProgramName);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(HighLightUtil::getProgram(), cached);
    // Remembered to show further down that a second call reuses this copy instead of making
    // another.
    stage::EffectProgram* own = sprite->getEffectProgram();
    EXPECT_NE(own, cached) << "a fresh copy for the sprite";
    EXPECT_EQ(own->getName(), HighLightUtil::kProgramName);

    stage::Sprite* other = quartersSprite();
    HighLightUtil::setHiLight(other, 1.1f);
    HighLightUtil::setHiLight(sprite, 1.2f);
    EXPECT_EQ(stage::ProgramCache::getInstance().getProgram(HighLightUtil::kProgramName), cached);
    EXPECT_EQ(sprite->getEffectProgram(), own) << "later calls only set the value";
    EXPECT_FLOAT_EQ(uniformOf(sprite), 1.2f);
    EXPECT_FLOAT_EQ(uniformOf(other), 1.1f);
    EXPECT_FLOAT_EQ(cached->getUniform(HighLightUtil::kUniform), 1.0f) << "the cached program is left alone";

    // A sprite already glowing with the engine's program keeps it; one with another program gets ours.
    stage::Sprite* glowing = quartersSprite();
    glowing->setEffectProgram(stage::ProgramCache::getInstance().getProgram(stage::HighlightProgram::kName));
    HighLightUtil::setHiLight(glowing, 1.25f);
    EXPECT_EQ(glowing->getEffectProgram()->getName(), stage::HighlightProgram::kName);
    EXPECT_FLOAT_EQ(uniformOf(glowing), 1.25f);
    stage::Sprite* inverted = quartersSprite();
    inverted->setEffectProgram(stage::makeAutoreleased<InvertProgram>());
    HighLightUtil::setHiLight(inverted, 1.25f);
    // The invert program has no uniform for the brightness, so it is replaced, unlike the engine's
    // highlight program above.
    EXPECT_EQ(inverted->getEffectProgram()->getName(), HighLightUtil::kProgramName);
}

// A widget is not a sprite itself; its highlight has to land on the sprite that draws it.
TEST_F(HighLightUtilTest, AWidgetsPictureIsHighlightedAndNodesWithoutOneAreLeftAlone)
{
    auto* image = stage::ui::ImageView::create();
    auto* renderer = dynamic_cast<stage::Sprite*>(image->getVirtualRenderer());
    ASSERT_NE(renderer, nullptr);
    HighLightUtil::setHiLight(image, 1.3f);
    ASSERT_NE(renderer->getEffectProgram(), nullptr);
    EXPECT_FLOAT_EQ(uniformOf(renderer), 1.3f);

    // Neither call has an expectation of its own. The test passes if a node without a picture and
    // a null pointer are simply ignored.
    HighLightUtil::setHiLight(stage::Node::create(), 1.3f);
    HighLightUtil::setHiLight(nullptr, 1.3f);
    stage::Node* plainNode = stage::Node::create();
    plainNode->runAction(HigthLIghtAction::create(0.1f, 1.0f, 1.3f));
    running.layer()->addChild(plainNode);
    // 0.1 seconds are 6 frames, so after 10 the action must have run out and been removed even
    // though it had nothing to brighten.
    running.stage().step(10);
    EXPECT_EQ(plainNode->getNumberOfRunningActions(), 0u);
}

}  // namespace
