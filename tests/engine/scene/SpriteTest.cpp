/*
 * Checks what a sprite reports about its picture and what it really draws. The fixture writes a 4
 * × 4 picture of four coloured quadrants, in which any flip or turn shows, and an 8 × 2 green one
 * of another shape to swap in. Drawing tests mostly send a sprite through drawn(), which renders
 * it into a target of its own size, and then compare the result with expectPicture() or look at
 * single pixels with designPixel(). Image rows run top-down while design points run bottom-up, so
 * the choice of helper decides which way y counts.
 */
#include "SceneTestSupport.h"

#include "render/Renderer.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

namespace stage {
namespace {

using namespace scenetest;

class SpriteTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        writePng("artbase/quad.png", quadrantImage(4, 4));
        writePng("artbase/wide.png", solidImage(8, 2, kGreen));
    }

    // The sprite drawn alone, lower-left corner at the origin of a target its size.
    static Image drawn(Sprite* sprite)
    {
        // This changes the sprite for good. With the default anchor (0.5, 0.5) the picture would
        // be centred on the origin and only its upper right quarter would land in the target.
        sprite->setAnchorPoint({0, 0});
        const Size size = sprite->getContentSize();
        // The target has whole pixels, so a fractional content size would be cut down here.
        return render(static_cast<int>(size.width), static_cast<int>(size.height), [&] { sprite->visit(); });
    }

    // ASSERT_* needs a void function and leaves only this helper, not the calling test. Stopping
    // on a size mismatch keeps the loops from reading pixels the actual image does not have.
    static void expectPicture(const Image& actual, const Image& expected)
    {
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                EXPECT_TRUE(nearColor(pixelOf(actual, x, y), pixelOf(expected, x, y))) << "at " << x << "," << y;
    }
};

TEST_F(SpriteTest, EveryCreatorGivesNullForAMissingPicture)
{
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    EXPECT_EQ(Sprite::create("absent.png", Rect(0, 0, 1, 1)), nullptr);
    // A failed lookup can be passed straight on: null in gives null out, for textures as well as
    // for frames.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr, Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
}

TEST_F(SpriteTest, ContentSizeAndRectFollowThePicture)
{
    Sprite* whole = Sprite::create("quad.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(4, 4));
    EXPECT_EQ(whole->getTextureRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Sprite* part = Sprite::create("quad.png", Rect(2, 0, 2, 3));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(2, 3));
    EXPECT_EQ(part->getTextureRect(), Rect(2, 0, 2, 3));

    // Unlike a missing picture, no picture at all is a valid sprite, just without texture and
    // size.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(SpriteTest, AnotherTextureTakesTheWholeRectOnlyWhenTheWholeOldOneWasShown)
{
    Texture2D* wide = Director::getInstance()->getTextureCache()->addImage("wide.png");
    Sprite* whole = Sprite::create("quad.png");
    // The old rect (0, 0, 4, 4) covered the whole of quad.png, so the sprite follows to the whole
    // of the new texture, (0, 0, 8, 2).
    whole->setTexture(wide);
    EXPECT_EQ(whole->getTexture(), wide);
    EXPECT_EQ(whole->getTextureRect(), Rect(0, 0, 8, 2));
    EXPECT_EQ(whole->getContentSize(), Size(8, 2));

    Sprite* part = Sprite::create("quad.png", Rect(1, 1, 2, 2));
    // A partial rect is kept as it is, without clamping: it ends at y = 3 although wide.png is
    // only 2 high.
    part->setTexture(wide);
    EXPECT_EQ(part->getTextureRect(), Rect(1, 1, 2, 2));
    EXPECT_EQ(part->getContentSize(), Size(2, 2));

    Sprite* empty = Sprite::create();
    // A sprite without a texture has no part chosen, so it takes the whole of its first one.
    empty->setTexture(wide);
    EXPECT_EQ(empty->getContentSize(), Size(8, 2));

    // By file name the whole picture is shown, whatever was shown before.
    part->setTexture("quad.png");
    EXPECT_EQ(part->getTextureRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(part->getContentSize(), Size(4, 4));
    // A file that cannot be loaded changes nothing: both the texture and the resource name stay
    // those of the last good picture.
    part->setTexture("absent.png");
    EXPECT_EQ(part->getTexture()->getFilePath(), path("artbase/quad.png"));
    EXPECT_EQ(part->getResourceName(), "quad.png");
}

TEST_F(SpriteTest, FramesSetTextureRectAndUntrimmedSize)
{
    Texture2D* wide = Director::getInstance()->getTextureCache()->addImage("wide.png");
    // A 3 × 2 piece, not rotated, cut from a 7 × 4 picture, with its centre 1 to the right of that
    // picture's centre.
    SpriteFrame* frame = SpriteFrame::createWithTexture(wide, Rect(2, 0, 3, 2), false, Vec2(1, 0), Size(7, 4));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "piece.png");

    // Starts on another texture, so that showing the frame has to switch the texture as well as
    // the rect.
    Sprite* sprite = Sprite::create("quad.png");
    sprite->setSpriteFrame("piece.png");
    EXPECT_EQ(sprite->getTexture(), wide);
    EXPECT_EQ(sprite->getTextureRect(), Rect(2, 0, 3, 2));
    // Layout sees the untrimmed 7 × 4, not the 3 × 2 that is really drawn.
    EXPECT_EQ(sprite->getContentSize(), Size(7, 4));
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(1, 0));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    // Compared by its values, since the sprite need not hand back the same frame object it was
    // given.
    SpriteFrame* shown = sprite->getSpriteFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getRectInPixels(), Rect(2, 0, 3, 2));
    EXPECT_EQ(shown->getOriginalSize(), Size(7, 4));
    EXPECT_EQ(shown->getOffset(), Vec2(1, 0));

    sprite->setSpriteFrame("absent.png");  // stays as it was
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    // A plain rect drops the frame's trimming: the content size becomes the rect's own 1 × 1, and
    // the frame no longer counts as displayed.
    sprite->setTextureRect(Rect(0, 0, 1, 1));
    EXPECT_FALSE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getContentSize(), Size(1, 1));

    Sprite* byName = Sprite::createWithSpriteFrameName("piece.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), Size(7, 4));
}

TEST_F(SpriteTest, ResourceNameIsThePictureAsTheGameNamedIt)
{
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create("wide.png", Rect(0, 0, 2, 2)), "frame.png");
    Texture2D* made = Texture2D::createWithImage(solidImage(2, 2, kRed));

    // The name is kept as passed in, not resolved: this line and the next load the same file under
    // two names and get each its own back.
    EXPECT_EQ(Sprite::create("quad.png")->getResourceName(), "quad.png");
    EXPECT_EQ(Sprite::create("artbase/quad.png", Rect(0, 0, 1, 1))->getResourceName(), "artbase/quad.png");
    // The frame was cut from "wide.png", yet the sprite reports the cache name it was asked for.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("frame.png")->getResourceName(), "frame.png");
    EXPECT_EQ(Sprite::createWithTexture(made)->getResourceName(), "");
    // A texture or frame object names the file it came from.
    Texture2D* quad = Director::getInstance()->getTextureCache()->addImage("quad.png");
    // The texture knows only its full path, while a frame made from a file, as below, still knows
    // the short name.
    EXPECT_EQ(Sprite::createWithTexture(quad)->getResourceName(), path("artbase/quad.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrame(SpriteFrame::create("quad.png", Rect(0, 0, 1, 1)))->getResourceName(),
              "quad.png");

    Sprite* sprite = Sprite::create();
    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->getResourceName(), "wide.png");
    sprite->setSpriteFrame("frame.png");
    EXPECT_EQ(sprite->getResourceName(), "frame.png");
}

TEST_F(SpriteTest, DrawsUprightAndFlipsAlongEachAxis)
{
    const Image picture = quadrantImage(4, 4);
    // Builds the expected picture by reading each pixel from the mirrored place, 3 - px or 3 - py
    // in a 4 × 4 image. Flipped in x, the top left pixel (0, 0) is read from (3, 0) and turns from
    // red to green.
    auto mirrored = [&](bool x, bool y) {
        return makeImage(4, 4, [&](int px, int py) { return pixelOf(picture, x ? 3 - px : px, y ? 3 - py : py); });
    };
    struct Case { bool flipX, flipY; };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        // A new sprite for each case, so no flag carries over from the one before.
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        EXPECT_EQ(sprite->isFlippedX(), c.flipX);
        EXPECT_EQ(sprite->isFlippedY(), c.flipY);
        expectPicture(drawn(sprite), mirrored(c.flipX, c.flipY));
    }
}

TEST_F(SpriteTest, RectsAreInPointsOfTexturesMadeAtAFinerScale)
{
    Texture2D* fine = Texture2D::createWithImage(quadrantImage(4, 4), 2);  // 2 × 2 points
    Sprite* whole = Sprite::createWithTexture(fine);
    EXPECT_EQ(whole->getContentSize(), Size(2, 2));
    // The top-right point is the green quadrant's 2 × 2 pixels.
    Sprite* corner = Sprite::createWithTexture(fine, Rect(1, 0, 1, 1));
    EXPECT_EQ(corner->getContentSize(), Size(1, 1));
    EXPECT_TRUE(nearColor(designPixel(drawn(corner), 0, 0), kGreen));
    // Frames can be asked for their rect in pixels: the point rect (1, 0, 1, 1) times the scale 2
    // gives (2, 0, 2, 2).
    EXPECT_EQ(corner->getSpriteFrame()->getRectInPixels(), Rect(2, 0, 2, 2));
}

TEST_F(SpriteTest, RotatedFramesOfASheetShowUpright)
{
    // The upright 2 × 4 picture is stored turned 90° clockwise at (1, 1) of a black 6 × 4 sheet:
    // stored (sx, sy) holds upright (sy, 3 - sx).
    const Image upright = quadrantImage(2, 4);
    // For example, sheet pixel (1, 1) is stored (0, 0) and takes upright (0, 3), the blue bottom
    // left corner, which a clockwise turn brings to the top left.
    const Image sheet = makeImage(6, 4, [&](int x, int y) {
        int sx = x - 1, sy = y - 1;
        // Black occurs nowhere in the upright picture, so reading even one texel beside the stored
        // area would show in the comparison.
        if (sx < 0 || sx >= 4 || sy < 0 || sy >= 2)
            return Color4B::BLACK;
        return pixelOf(upright, sy, 3 - sx);
    });
    writePng("artbase/turned.png", sheet);
    writeFile("artbase/turned.json",
              R"({"texture": "turned.png", "frames": {"t.png": {"x": 1, "y": 1, "w": 2, "h": 4, "rotated": true}}})");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("turned.json"));

    Sprite* sprite = Sprite::createWithSpriteFrameName("t.png");
    ASSERT_NE(sprite, nullptr);
    // The JSON gives the upright 2 × 4 size, and so does the sprite, although the stored area is 4
    // wide and 2 high.
    EXPECT_EQ(sprite->getContentSize(), Size(2, 4));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    expectPicture(drawn(sprite), upright);
}

TEST_F(SpriteTest, TrimmedPiecesSitAtTheirOffsetAndFlipWithIt)
{
    Texture2D* green = Texture2D::createWithImage(solidImage(2, 2, kGreen));
    SpriteFrame* frame = SpriteFrame::createWithTexture(green, Rect(0, 0, 2, 2), false, Vec2(1, -1), Size(6, 6));
    // `left` and `bottom` are the lower-left corner of the piece with y up: (6 - 2) / 2 + 1 = 3,
    // or 2 - 1 = 1 when flipped, and 2 - 1 = 1 in y for both.
    struct Case { bool flipX; int left, bottom; };
    // Centred the piece would start at (2, 2); the offset moves it by (1, -1), mirrored in x when flipped.
    for (Case c : {Case{false, 3, 1}, Case{true, 1, 1}}) {
        SCOPED_TRACE(c.flipX);
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setFlippedX(c.flipX);
        const Image image = drawn(sprite);
        ASSERT_EQ(image.width(), 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // All 36 pixels are looked at, so a stray texel outside the piece fails as surely
                // as a missing one inside it.
                bool inside = x >= c.left && x < c.left + 2 && y >= c.bottom && y < c.bottom + 2;
                EXPECT_TRUE(nearColor(designPixel(image, x, y), inside ? kGreen : kClear)) << x << "," << y;
            }
    }
}

TEST_F(SpriteTest, DisplayedColourAndOpacityTintTheTexels)
{
    writePng("artbase/white.png", solidImage(2, 2, kWhite));
    Sprite* tinted = Sprite::create("white.png");
    tinted->setColor({128, 64, 255});
    // White texels are multiplied by the colour, so the result is the colour itself.
    EXPECT_TRUE(nearColor(designPixel(drawn(tinted), 1, 1), {128, 64, 255, 255}));

    Node* parent = Node::create();
    // Without this the parent's opacity would stop at the parent and the child would be drawn
    // opaque.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(102);
    Sprite* faded = Sprite::create("white.png");
    faded->setAnchorPoint({0, 0});
    parent->addChild(faded);
    EXPECT_EQ(faded->getDisplayedOpacity(), 102);
    // The parent is visited here, so drawn() is of no use and the anchor had to be set by hand
    // above.
    const Image image = render(2, 2, [&] { parent->visit(); });
    // The picture is read back with straight alpha: the colour stays full white and only alpha
    // drops to 102.
    EXPECT_TRUE(nearColor(designPixel(image, 0, 0), {255, 255, 255, 102}));
}

TEST_F(SpriteTest, WithoutATextureARectIsFilledWithTheColour)
{
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 3, 2));
    sprite->setColor(Color3B::RED);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
    const Image image = drawn(sprite);
    EXPECT_TRUE(nearColor(designPixel(image, 0, 0), kRed));
    // Pixels (0, 0) and (2, 1) are opposite corners of the 3 × 2 rect, so together they show that
    // the fill reaches across it.
    EXPECT_TRUE(nearColor(designPixel(image, 2, 1), kRed));
}

TEST_F(SpriteTest, BlendFunctionDecidesHowTexelsMeetTheTarget)
{
    Texture2D* halfBlue = Texture2D::createWithImage(solidImage(1, 1, {0, 0, 255, 128}));
    // Draws onto opaque red instead of using drawn(), whose transparent target would leave nothing
    // to blend with.
    auto over = [&](BlendFunc blend) {
        Sprite* sprite = Sprite::createWithTexture(halfBlue);
        sprite->setAnchorPoint({0, 0});
        sprite->setBlendFunc(blend);
        EXPECT_EQ(sprite->getBlendFunc(), blend);
        RenderTexture* target = RenderTexture::create(1, 1);
        target->beginWithClear(1, 0, 0, 1);
        sprite->visit();
        target->end();
        return designPixel(target->newImage(), 0, 0);
    };
    // Premultiplied, the source is (0, 0, 128, 128). The red below keeps 255 - 128 = 127, and
    // alpha adds up to 128 + 127 = 255.
    EXPECT_TRUE(nearColor(over(BlendFunc::ALPHA_PREMULTIPLIED), {127, 0, 128, 255}));
    // Without blending the source replaces the target, alpha included. Read back straight, its
    // blue is 255 again.
    EXPECT_TRUE(nearColor(over(BlendFunc::DISABLE), {0, 0, 255, 128}));
}

TEST_F(SpriteTest, ProgramsFromTheCacheAreClonedPerSprite)
{
    writePng("artbase/tan.png", solidImage(1, 1, {200, 100, 50, 255}));
    EffectProgram* shared = ProgramCache::getInstance().getProgram("highLight");
    ASSERT_NE(shared, nullptr);
    Sprite* lit = Sprite::create("tan.png");
    Sprite* plain = Sprite::create("tan.png");
    // Both sprites get the same cached program, so each needs its own copy: a uniform set for one
    // must reach neither the other sprite nor the cache.
    lit->setEffectProgram(shared);
    plain->setEffectProgram(shared);
    ASSERT_NE(lit->getEffectProgram(), nullptr);
    EXPECT_NE(lit->getEffectProgram(), shared);
    EXPECT_NE(lit->getEffectProgram(), plain->getEffectProgram());

    lit->getEffectProgram()->setUniform("highLight", 0.5f);
    EXPECT_FLOAT_EQ(shared->getUniform("highLight"), 1.0f);
    EXPECT_FLOAT_EQ(plain->getEffectProgram()->getUniform("highLight"), 1.0f);
    // At 0.5 each channel is halved, (200, 100, 50) to (100, 50, 25), while the untouched 1.0
    // below leaves the colour as it is.
    EXPECT_TRUE(nearColor(designPixel(drawn(lit), 0, 0), {100, 50, 25, 255}));
    EXPECT_TRUE(nearColor(designPixel(drawn(plain), 0, 0), {200, 100, 50, 255}));

    // A program of the game's own making is used as given.
    EffectProgram* own = shared->clone();
    plain->setEffectProgram(own);
    EXPECT_EQ(plain->getEffectProgram(), own);
    // Null is allowed and takes the program off the sprite.
    plain->setEffectProgram(nullptr);
    EXPECT_EQ(plain->getEffectProgram(), nullptr);
}

}  // namespace
}  // namespace stage
