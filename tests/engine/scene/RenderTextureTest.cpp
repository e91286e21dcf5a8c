/*
 * Draws sprites into render textures and checks the pixels that come back through newImage(),
 * through sprites sharing the texture and through saved PNG files. Nodes visited between
 * beginWithClear() and end() land in the texture. Two vertical directions meet here: node
 * positions and designPixel count up from the bottom, while pixelOf counts image rows down from
 * the top, so y in a texture of height h is row h - 1 - y.
 */
#include "SceneTestSupport.h"

#include "scene/Sprite.h"
#include "scene/Texture2D.h"

#include <filesystem>

namespace stage {
namespace {

using namespace scenetest;

class RenderTextureTest : public SceneTest {
protected:
    // The base fixture is set up first. Sprites later ask for the picture as quad.png, without the
    // folder it is written to.
    void SetUp() override
    {
        SceneTest::SetUp();
        writePng("artbase/quad.png", quadrantImage(4, 4));
    }

    // A 4 × 4 render texture holding the quadrant picture.
    static RenderTexture* quadrantTexture()
    {
        RenderTexture* texture = RenderTexture::create(4, 4);
        Sprite* sprite = Sprite::create("quad.png");
        // With its corner as the anchor, the 4 × 4 sprite fills the texture exactly from its
        // default position.
        sprite->setAnchorPoint({0, 0});
        texture->beginWithClear(0, 0, 0, 0);
        sprite->visit();
        texture->end();
        return texture;
    }

    // A failed ASSERT_EQ leaves this helper before the loops could read outside a smaller image,
    // but the calling test goes on.
    static void expectPicture(const Image& actual, const Image& expected)
    {
        ASSERT_EQ(actual.width(), expected.width());
        ASSERT_EQ(actual.height(), expected.height());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                EXPECT_TRUE(nearColor(pixelOf(actual, x, y), pixelOf(expected, x, y))) << "at " << x << "," << y;
    }

    // For 4 rows, row 0 is taken from row 3 and row 1 from row 2.
    static Image upsideDown(const Image& image)
    {
        return makeImage(image.width(), image.height(),
                         [&](int x, int y) { return pixelOf(image, x, image.height() - 1 - y); });
    }

    // Lists folders as well as files, one level deep and in no particular order, so the callers
    // expect a single name. The iterator throws if the folder does not exist.
    std::vector<std::string> writableFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path("writable")))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(RenderTextureTest, ReadsBackUprightWhileAPlainSpriteOfItsTextureIsUpsideDown)
{
    RenderTexture* texture = quadrantTexture();
    expectPicture(texture->newImage(), quadrantImage(4, 4));

    // An ordinary sprite shows the shared texture upside down, so code that takes it through
    // getTexture() has to flip it, as the render texture's own sprite does.
    Sprite* plain = Sprite::createWithTexture(texture->getSprite()->getTexture());
    plain->setAnchorPoint({0, 0});
    expectPicture(render(4, 4, [&] { plain->visit(); }), upsideDown(quadrantImage(4, 4)));

    // Its own sprite is flipped, and the render texture draws it centred on its position.
    EXPECT_TRUE(texture->getSprite()->isFlippedY());
    // (2, 2) is the middle of the 4 × 4 target, so the centred picture covers it edge to edge.
    texture->setPosition(2, 2);
    expectPicture(render(4, 4, [&] { texture->visit(); }), quadrantImage(4, 4));
}

TEST_F(RenderTextureTest, ItsTextureShowsWhateverIsDrawnLater)
{
    RenderTexture* texture = quadrantTexture();
    Texture2D* shared = texture->getSprite()->getTexture();
    EXPECT_EQ(shared->getContentSize(), Size(4, 4));
    Sprite* plain = Sprite::createWithTexture(shared);
    plain->setAnchorPoint({0, 0});
    render(4, 4, [&] { plain->visit(); });  // a first look, which the renderer may cache

    // The plain sprite is not touched again, so the new colour can reach it only through the
    // shared texture: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
    texture->beginWithClear(0.2f, 0.4f, 0.6f, 1.0f);
    texture->end();
    EXPECT_TRUE(nearColor(designPixel(render(4, 4, [&] { plain->visit(); }), 1, 1), {51, 102, 153, 255}));

    texture->clear(0, 0, 1, 0.5f);  // outside begin/end too
    EXPECT_TRUE(nearColor(pixelOf(texture->newImage(), 0, 0), {0, 0, 255, 128}));
}

TEST_F(RenderTextureTest, NodesDrawnBetweenBeginAndEndUseItsOwnSpace)
{
    RenderTexture* texture = RenderTexture::create(3, 2);
    Sprite* dot = Sprite::createWithTexture(Texture2D::createWithImage(solidImage(1, 1, kRed)));
    dot->setAnchorPoint({0, 0});
    dot->setPosition(2, 1);
    texture->beginWithClear(0, 0, 0, 0);
    dot->visit();
    texture->end();
    const Image image = texture->newImage();
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    // The dot's y of 1 in a height of 2 is image row 2 - 1 - 1 = 0. The unequal sides would also
    // show up a swap of width and height.
    EXPECT_TRUE(nearColor(pixelOf(image, 2, 0), kRed));  // top right
    EXPECT_TRUE(nearColor(pixelOf(image, 2, 1), kClear));
    EXPECT_TRUE(nearColor(pixelOf(image, 0, 0), kClear));
}

TEST_F(RenderTextureTest, EndWithoutBeginLeavesTheOuterTargetInPlace)
{
    RenderTexture* outer = RenderTexture::create(1, 1);
    RenderTexture* stray = RenderTexture::create(1, 1);
    Sprite* dot = Sprite::createWithTexture(Texture2D::createWithImage(solidImage(1, 1, kRed)));
    dot->setAnchorPoint({0, 0});
    outer->beginWithClear(0, 0, 0, 0);
    // stray never began, so its end() must not switch targets. If it did, dot would be drawn
    // somewhere other than outer and the pixel would stay clear.
    stray->end();
    dot->visit();
    outer->end();
    EXPECT_TRUE(nearColor(pixelOf(outer->newImage(), 0, 0), kRed));
}

TEST_F(RenderTextureTest, RefusesSizesItCannotHold)
{
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
    EXPECT_EQ(RenderTexture::create(4, -1), nullptr);
    // 2^20 by 2^20 is 2^40 pixels, more than a 32-bit count can hold.
    EXPECT_EQ(RenderTexture::create(1 << 20, 1 << 20), nullptr);
}

TEST_F(RenderTextureTest, SavesAnUprightPngOfItsPixelSizeIntoTheWritableFolder)
{
    RenderTexture* texture = RenderTexture::create(5, 3);
    texture->beginWithClear(0, 0, 0, 0);
    Sprite* dot = Sprite::createWithTexture(Texture2D::createWithImage(solidImage(1, 1, kBlue)));
    dot->setAnchorPoint({0, 0});
    // A y of 2 is the top of 3 rows, so an upright file has the dot in row 0.
    dot->setPosition(0, 2);
    dot->visit();
    texture->end();

    ASSERT_TRUE(texture->saveToFile("shot.png"));
    auto saved = Image::load(path("writable/shot.png"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 5);
    EXPECT_EQ(saved->height(), 3);
    EXPECT_TRUE(nearColor(pixelOf(*saved, 0, 0), kBlue));
    EXPECT_TRUE(nearColor(pixelOf(*saved, 0, 2), kClear));
    // The whole listing is compared, so a leftover temporary file would fail the test too.
    EXPECT_EQ(writableFiles(), std::vector<std::string>{"shot.png"});
}

TEST_F(RenderTextureTest, SavingFailsCleanlyWhereItCannotWrite)
{
    RenderTexture* texture = RenderTexture::create(2, 2);
    // A folder in the way of the file: nothing is left behind.
    std::filesystem::create_directories(path("writable/taken.png"));
    EXPECT_FALSE(texture->saveToFile("taken.png"));
    // The one entry is the folder made above, which the failed save must neither replace nor
    // remove.
    EXPECT_EQ(writableFiles(), std::vector<std::string>{"taken.png"});
    EXPECT_TRUE(std::filesystem::is_directory(path("writable/taken.png")));

    // A writable folder that cannot exist (under a plain file).
    writeFile("plain-file", "x");
    FileUtils::getInstance().setWritablePath(path("plain-file/folder"));
    EXPECT_FALSE(texture->saveToFile("shot.png"));
    EXPECT_FALSE(std::filesystem::exists(path("plain-file/folder")));
}

}  // namespace
}  // namespace stage
