/*
 * Checks how the sprite frame cache loads, refuses, replaces and drops sheets of named frames.
 * Before each test the fixture writes one good sheet and its picture into the scratch root, and
 * the tests reach the cache through its singleton. The base tear-down destroys that singleton, so
 * every test starts without frames. Where a test prunes unused frames it drains the autorelease
 * pool first, because a temporary reference would otherwise make a frame look used.
 */
#include "SceneTestSupport.h"

#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

namespace stage {
namespace {

using namespace scenetest;

// A 12 × 4 sheet: "box.png" a plain 4 × 4 frame, "tall.png" a 2 × 6 frame stored turned (6 × 2
// in the sheet), "trimmed.png" a 2 × 2 piece of a 6 × 6 picture.
constexpr const char* kSheet = R"({
  "texture": "ui.png",
  "frames": {
    "box.png": {"x": 0, "y": 0, "w": 4, "h": 4},
    "tall.png": {"x": 4, "y": 0, "w": 2, "h": 6, "rotated": true},
    "trimmed.png": {"x": 10, "y": 2, "w": 2, "h": 2, "offsetX": 1, "offsetY": -1, "sourceW": 6, "sourceH": 6}
  }
})";

class SpriteFrameCacheTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // No pixel is read back in these tests, so one colour will do, but the size matters.
        // "tall.png" covers x 4 to 10 and "trimmed.png" ends exactly at the corner (12, 4), so a
        // smaller picture would put a frame outside the sheet and the load would be refused.
        writePng("artbase/sheets/ui.png", solidImage(12, 4, kRed));
        writeFile("artbase/sheets/ui.json", kSheet);
    }
    // Fetched anew on each call, so no pointer to the cache outlives the destroyInstance() in
    // tear-down.
    SpriteFrameCache& frames() { return *SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, LoadsASheetWithTheTextureBesideIt)
{
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheets/ui.json"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("sheets/ui.json"));
    // Loaded by its search-path name but asked for by full path: both spellings have to lead to
    // the same record.
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded(path("artbase/sheets/ui.json")));
    EXPECT_EQ(frames().getSpriteFrameCount(), 3u);

    SpriteFrame* box = frames().getSpriteFrameByName("box.png");
    ASSERT_NE(box, nullptr);
    // The sheet says just "ui.png", which is taken relative to the folder of the JSON file, hence
    // sheets/ui.png.
    EXPECT_EQ(box->getTexture()->getFilePath(), path("artbase/sheets/ui.png"));
    // The very same object as in the texture cache, so sprites made from the file and from its
    // frames share one texture.
    EXPECT_EQ(box->getTexture(), Director::getInstance()->getTextureCache()->getTextureForKey("sheets/ui.png"));
    EXPECT_EQ(box->getRectInPixels(), Rect(0, 0, 4, 4));
    EXPECT_FALSE(box->isRotated());
    // The sheet gives this frame no source size, so its own 4 × 4 counts as the untrimmed size.
    EXPECT_EQ(box->getOriginalSize(), Size(4, 4));
    EXPECT_EQ(box->getResourceName(), "box.png");

    SpriteFrame* tall = frames().getSpriteFrameByName("tall.png");
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(tall->isRotated());
    // The rect keeps the upright 2 × 6 size although the texels lie as 6 × 2 in the sheet; the
    // rotated flag alone tells of the turn.
    EXPECT_EQ(tall->getRectInPixels(), Rect(4, 0, 2, 6));
    EXPECT_EQ(tall->getOriginalSize(), Size(2, 6));

    SpriteFrame* trimmed = frames().getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(6, 6));

    EXPECT_EQ(frames().getSpriteFrameByName("nothing.png"), nullptr);
}

// One way a sheet can be broken; `what` labels the failure output.
struct DamagedSheet {
    const char* what;
    const char* json;  // null: no JSON file at all
};

TEST_F(SpriteFrameCacheTest, DamagedOrMissingSheetsLoadNothingAndNameTheFile)
{
    const DamagedSheet cases[] = {
        {"missing file", nullptr},
        {"malformed JSON", R"({"texture": "ui.png", "frames": {"a.png": {"x": 0,)"},
        {"not an object", R"([1, 2, 3])"},
        {"no texture", R"({"frames": {"a.png": {"x": 0, "y": 0, "w": 1, "h": 1}}})"},
        {"missing texture file", R"({"texture": "gone.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 1, "h": 1}}})"},
        {"frames not an object", R"({"texture": "ui.png", "frames": [1]})"},
        {"frame without a height", R"({"texture": "ui.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 1}}})"},
        {"text for a number", R"({"texture": "ui.png", "frames": {"a.png": {"x": "zero", "y": 0, "w": 1, "h": 1}}})"},
        {"empty frame", R"({"texture": "ui.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 0, "h": 1}}})"},
        {"rotated not a flag", R"({"texture": "ui.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 1, "h": 1, "rotated": 3}}})"},
        // Turned, 3 × 4 covers 4 × 3 of the 12 × 4 sheet: from y = 2 it runs off the bottom.
        {"frame outside the sheet", R"({"texture": "ui.png", "frames": {"ok.png": {"x": 0, "y": 0, "w": 1, "h": 1},
                                        "a.png": {"x": 8, "y": 2, "w": 3, "h": 4, "rotated": true}}})"},
    };
    // The loop variable must stay a reference into `cases`: its address gives the index for the
    // file name. Each case thus has a name of its own, "sheets/damaged-0.json" and so on, and no
    // record of an earlier case can answer for a later one.
    for (const DamagedSheet& sheet : cases) {
        SCOPED_TRACE(sheet.what);
        const std::string name = std::string("sheets/damaged-") + std::to_string(&sheet - cases) + ".json";
        if (sheet.json)
            writeFile("artbase/" + name, sheet.json);
        ::testing::internal::CaptureStderr();
        // Has to run between the start and the end of the capture. A non-fatal check is used so
        // that the capture is ended even when it fails; GoogleTest allows only one stderr capture
        // at a time.
        EXPECT_FALSE(frames().addSpriteFramesWithFile(name));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(name), std::string::npos) << log;
        EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded(name));
        // Loading is all or nothing: the last case also holds a good "ok.png", and not even that
        // one may stay behind.
        EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
    }
}

TEST_F(SpriteFrameCacheTest, RemovingUnusedFramesKeepsThoseInUseAndReloadingRestoresTheRest)
{
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheets/ui.json"));
    // Once the pool is drained, `held` is the only owner of a frame outside the cache, so
    // "box.png" is in use and the other two are not.
    RefPtr<SpriteFrame> held = frames().getSpriteFrameByName("box.png");
    pool.drain();

    frames().removeUnusedSpriteFrames();
    EXPECT_EQ(frames().getSpriteFrameByName("box.png"), held.get());
    EXPECT_EQ(frames().getSpriteFrameByName("tall.png"), nullptr);
    EXPECT_EQ(frames().getSpriteFrameCount(), 1u);
    // The sheet is no longer whole, so loading it again brings the dropped frames back.
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("sheets/ui.json"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheets/ui.json"));
    EXPECT_NE(frames().getSpriteFrameByName("tall.png"), nullptr);

    // Frames hold their sheet's texture, so the texture cache keeps it.
    pool.drain();
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
    EXPECT_NE(Director::getInstance()->getTextureCache()->getTextureForKey("sheets/ui.png"), nullptr);
}

// Both sheets define "box.png" and the one loaded later wins, so the order of the two loads
// decides who owns the name. Removing the first sheet must then leave the name alone.
TEST_F(SpriteFrameCacheTest, RemovingASheetTakesOnlyItsOwnFrames)
{
    writePng("artbase/other.png", solidImage(4, 4, kBlue));
    writeFile("artbase/other.json", R"({"texture": "other.png", "frames": {
        "box.png": {"x": 0, "y": 0, "w": 2, "h": 2}, "only-other.png": {"x": 2, "y": 2, "w": 2, "h": 2}}})");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("sheets/ui.json"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("other.json"));  // replaces "box.png"
    frames().addSpriteFrame(SpriteFrame::create("other.png", Rect(0, 0, 1, 1)), "by-hand.png");

    frames().removeSpriteFramesFromFile("sheets/ui.json");
    EXPECT_EQ(frames().getSpriteFrameByName("tall.png"), nullptr);
    ASSERT_NE(frames().getSpriteFrameByName("box.png"), nullptr);
    // The 2 × 2 rect comes from other.json; the frame of ui.json would be 4 × 4.
    EXPECT_EQ(frames().getSpriteFrameByName("box.png")->getRectInPixels(), Rect(0, 0, 2, 2));
    EXPECT_NE(frames().getSpriteFrameByName("only-other.png"), nullptr);
    EXPECT_NE(frames().getSpriteFrameByName("by-hand.png"), nullptr);
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("other.json"));

    frames().removeSpriteFrameByName("by-hand.png");
    EXPECT_EQ(frames().getSpriteFrameByName("by-hand.png"), nullptr);
    // Clearing all frames must also forget which sheets were loaded, or a sheet would pass for
    // loaded with none of its frames present.
    frames().removeSpriteFrames();
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("other.json"));
}

TEST_F(SpriteFrameCacheTest, FramesAddedByHandAreNamedAfterTheirFileOrTheirName)
{
    writePng("artbase/pic.png", solidImage(4, 4, kBlue));
    SpriteFrame* fromFile = SpriteFrame::create("pic.png", Rect(0, 0, 2, 2));
    ASSERT_NE(fromFile, nullptr);
    frames().addSpriteFrame(fromFile, "alias.png");
    // The frame already carries the name of its file, and the alias in the cache does not replace
    // it.
    EXPECT_EQ(fromFile->getResourceName(), "pic.png");

    Texture2D* made = Texture2D::createWithImage(solidImage(2, 2, kRed));
    SpriteFrame* fromTexture = SpriteFrame::createWithTexture(made, Rect(0, 0, 2, 2));
    frames().addSpriteFrame(fromTexture, "made.png");
    // This texture was made in memory and offers no file name, so the frame takes the name it was
    // added under.
    EXPECT_EQ(fromTexture->getResourceName(), "made.png");
    EXPECT_EQ(frames().getSpriteFrameByName("made.png"), fromTexture);

    EXPECT_EQ(SpriteFrame::create("absent.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 1, 1)), nullptr);
}

}  // namespace
}  // namespace stage
