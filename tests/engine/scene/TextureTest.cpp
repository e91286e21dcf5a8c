/*
 * Checks textures and the cache that hands them out: sizes in points and pixels, premultiplied
 * storage, the keys under which pictures are found, and what removal does to pictures in use.
 * Files are written into the scratch root and loaded through the cache, which belongs to the
 * director. Since tear-down destroys the director, each test finds an empty cache and can count
 * its textures exactly.
 */
#include "SceneTestSupport.h"

#include "render/PixelMath.h"
#include "render/Renderer.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

namespace stage {
namespace {

using namespace scenetest;

class TextureTest : public SceneTest {
protected:
    TextureCache& cache() { return *Director::getInstance()->getTextureCache(); }
};

TEST_F(TextureTest, SharesItsSurfaceAndMeasuresPointsAtItsScale)
{
    Surface* surface = Surface::create(8, 6);
    // 8 × 6 pixels at 2 pixels a point measure 4 × 3 points. The surface is shared, not copied.
    Texture2D* texture = Texture2D::createWithSurface(surface, 2);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getSurface(), surface);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getPixelsHigh(), 6);
    EXPECT_EQ(texture->getContentSize(), Size(4, 3));
    EXPECT_TRUE(texture->getFilePath().empty());
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    EXPECT_EQ(texture->getSampling(), Sampling::Smooth);
    texture->setAliasTexParameters();
    EXPECT_EQ(texture->getSampling(), Sampling::Nearest);
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(texture->getSampling(), Sampling::Smooth);

    EXPECT_EQ(Texture2D::createWithSurface(nullptr), nullptr);
    // Points are pixels divided by the scale, so a scale of 0 is refused.
    EXPECT_EQ(Texture2D::createWithSurface(surface, 0), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
}

TEST_F(TextureTest, ImagesArePremultipliedOnTheWayIn)
{
    Texture2D* texture = Texture2D::createWithImage(solidImage(2, 2, {255, 100, 0, 128}));
    ASSERT_NE(texture, nullptr);
    // Alpha 128 scales red to 255 · 128 / 255 = 128 and green to 100 · 128 / 255, about 50; blue
    // stays 0.
    EXPECT_EQ(texture->getSurface()->row(1)[1], pixel::pack(128, 128, 50, 0));
}

TEST_F(TextureTest, CacheKeysFilesByFullPathSoNamesOfOneFileShareATexture)
{
    const std::string full = writePng("artbase/pics/a.png", solidImage(3, 5, kRed));
    Texture2D* byName = cache().addImage("pics/a.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getFilePath(), full);
    EXPECT_EQ(byName->getContentSize(), Size(3, 5));
    EXPECT_EQ(cache().addImage("artbase/pics/a.png"), byName);
    // The path is normalised before the lookup, so a detour through ".." finds the same entry.
    EXPECT_EQ(cache().addImage("pics/../pics/a.png"), byName);
    EXPECT_EQ(cache().addImage(full), byName);
    EXPECT_EQ(cache().getTextureCount(), 1u);

    EXPECT_EQ(cache().getTextureForKey("pics/a.png"), byName);
    EXPECT_EQ(cache().getTextureForKey(full), byName);
    EXPECT_EQ(cache().getTextureForKey("pics/b.png"), nullptr);
}

TEST_F(TextureTest, MissingOrRefusedPicturesAreNullWithOneLogLine)
{
    std::vector<uint8_t> png = solidImage(4, 4, kRed).encodePng();
    // The first half keeps the PNG signature but cuts off the end, so this file fails later in
    // decoding than the garbage one.
    writeFile("artbase/truncated.png", std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
    writeFile("artbase/garbage.png", "not a picture at all");
    for (const char* name : {"nowhere.png", "truncated.png", "garbage.png"}) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(cache().addImage(name), nullptr);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(name), std::string::npos) << log;
        // Exactly one newline: a failed load is to be reported once, not again by each layer it
        // passes through.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureTest, RemovingUnusedTexturesKeepsThoseInUse)
{
    writePng("artbase/kept.png", solidImage(2, 2, kRed));
    writePng("artbase/shown.png", solidImage(2, 2, kGreen));
    writePng("artbase/dropped.png", solidImage(2, 2, kBlue));
    // Three kinds of ownership: a texture held directly, one held through a sprite, and one that
    // only the cache is left with after the drain.
    RefPtr<Texture2D> kept = cache().addImage("kept.png");
    RefPtr<Sprite> sprite = Sprite::create("shown.png");
    ASSERT_NE(cache().addImage("dropped.png"), nullptr);
    pool.drain();  // a frame ends: only real owners are left

    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("kept.png"), kept.get());
    EXPECT_EQ(cache().getTextureForKey("shown.png"), sprite->getTexture());
    EXPECT_EQ(cache().getTextureForKey("dropped.png"), nullptr);

    // Removal by key or by texture does not ask who is using it; only the sweep for unused
    // textures does.
    cache().removeTextureForKey("kept.png");
    EXPECT_EQ(cache().getTextureForKey("kept.png"), nullptr);
    cache().removeTexture(sprite->getTexture());
    EXPECT_EQ(cache().getTextureCount(), 0u);
    // The sprite still owns its picture.
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 2);
}

TEST_F(TextureTest, ImagesInMemoryAreKeyedAsGivenAndReportedInTheInfo)
{
    Texture2D* made = cache().addImage(solidImage(4, 2, kBlue), "made:blue");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->getFilePath().empty());
    // The key is taken, so the new red image is ignored and the blue texture comes back. A caller
    // that wants to replace a picture has to remove the old one first.
    EXPECT_EQ(cache().addImage(solidImage(1, 1, kRed), "made:blue"), made);
    EXPECT_EQ(cache().getTextureForKey("made:blue"), made);

    writePng("artbase/file.png", solidImage(2, 2, kRed));
    cache().addImage("file.png");
    const std::string info = cache().getCachedTextureInfo();
    EXPECT_NE(info.find("made:blue"), std::string::npos) << info;
    // The size of the picture made in memory, 4 wide and 2 high.
    EXPECT_NE(info.find("4x2"), std::string::npos) << info;
    EXPECT_NE(info.find(path("artbase/file.png")), std::string::npos) << info;
    EXPECT_NE(info.find("2 textures"), std::string::npos) << info;

    cache().removeAllTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

}  // namespace
}  // namespace stage
