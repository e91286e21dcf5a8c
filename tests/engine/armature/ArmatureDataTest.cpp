// The data store and the export reader: what an export brings, iterating bones and displays,
// unloading by either path, damaged exports.

#include "ArmatureTestSupport.h"

#include "armature/Bone.h"
#include "armature/DisplayManager.h"
#include "armature/ExportReader.h"
#include "armature/Skin.h"
#include "scene/SpriteFrameCache.h"

#include <set>

namespace stage {
namespace {

using namespace armaturetest;

// Loads exports into the armature store and checks what comes out, from the raw data through to
// figures built on it. Loading an export registers its armatures, its animations and the frames of
// the sheets it lists, and figures are then created by armature name. Removing the export takes
// these entries away again, while figures already made live on. Damaged exports must leave nothing
// behind, and the last test calls the reader directly on a text, without the store.
TEST_F(ArmatureTest, BonesDisplaysAndMovementsLoadWithTheirNames)
{
    ASSERT_TRUE(store().addArmatureFileInfo(kExportPath));
    const ArmatureData* data = store().getArmatureData("figure");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[1].name, "arm");
    EXPECT_EQ(data->bones[1].parentIndex, 0);
    EXPECT_EQ(data->bones[1].position, Vec2(30, 0));
    EXPECT_EQ(data->bones[1].zOrder, 2);
    EXPECT_EQ(data->bones[0].displayIndex, 0);
    EXPECT_EQ(data->bones[0].displays[1].displayName, "green.png");
    EXPECT_EQ(data->bones[0].displays[1].skin.anchor, Vec2(0.5f, 0.5f));

    const AnimationData* animation = store().getAnimationData("figure");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->frameRate, 24);
    EXPECT_EQ(animation->getMovementNames(), (std::vector<std::string>{"slide", "swing", "blink"}));
    const MovementData* swing = animation->getMovement("swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_TRUE(swing->loop);
    EXPECT_EQ(swing->duration, 6);
    EXPECT_EQ(swing->trackOfBone, (std::vector<int>{-1, 0, -1}));
    // The sheet the export lists is in the frame cache.
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("blue.png"), nullptr);
}

// Walks a figure the way a game would, from bones to displays to skins, and checks that the names
// agree at each level.
TEST_F(ArmatureTest, BonesAndDisplaysIterateWithTheirNamesAndHierarchy)
{
    Armature* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getName(), "figure");

    std::set<std::string> names;
    // A vector where the names above go into a set: the comparison below therefore also fixes the
    // order of iteration, by bone name first and by place in the bone's display list second.
    std::vector<std::string> displayNames;
    for (const auto& [name, bone] : figure->getBoneDic()) {
        names.insert(name);
        EXPECT_EQ(bone->getName(), name);
        EXPECT_EQ(bone->getArmature(), figure);
        for (DecorativeDisplay* display : bone->getDisplayManager()->getDecorativeDisplayList()) {
            displayNames.push_back(display->getDisplayName());
            ASSERT_NE(display->getSkin(), nullptr);
            EXPECT_EQ(display->getSkin()->getDisplayName(), display->getDisplayData()->displayName);
        }
    }
    EXPECT_EQ(names, (std::set<std::string>{"arm", "body", "hat"}));
    // By bone name: arm, body, hat.
    EXPECT_EQ(displayNames, (std::vector<std::string>{"blue.png", "red.png", "green.png", "white.png"}));

    Bone* body = figure->getBone("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(figure->getBone("arm")->getParentBone(), body);
    // The hierarchy is kept in both directions: the arm names the body as parent, and the body
    // lists the arm and the hat as children.
    EXPECT_EQ(body->getChildBones(), (std::vector<Bone*>{figure->getBone("arm"), figure->getBone("hat")}));
    // An unknown name gives null, so callers can test for a bone without a separate lookup.
    EXPECT_EQ(figure->getBone("nothing"), nullptr);
    // Drawn by z-order: body 0, hat 1, arm 2.
    EXPECT_EQ(figure->getBonesInDrawOrder(),
              (std::vector<Bone*>{body, figure->getBone("hat"), figure->getBone("arm")}));

    // Each display has its picture: sheet frames and the single picture beside the export.
    for (Bone* bone : figure->getBones())
        for (DecorativeDisplay* display : bone->getDisplayManager()->getDecorativeDisplayList())
            EXPECT_EQ(display->getSkin()->getContentSize(), Size(10, 10)) << display->getDisplayName();
}

// At rest the box spans 45 to 85 on both axes, from the body's near edge to the far edges of arm
// and hat. Moved by (10, 20) it starts at (55, 65) and is 40 by 40.
TEST_F(ArmatureTest, TheBoundingBoxCoversTheVisibleDisplaysAndThePositionPlacesTheOrigin)
{
    Armature* figure = figureOnStage({10, 20});
    ASSERT_NE(figure, nullptr);
    // Rest: body [45, 55]², arm x [75, 85], hat y [75, 85]; moved by the position.
    EXPECT_EQ(figure->getBoundingBox(), Rect(55, 65, 40, 40));

    // Without the arm the width shrinks to the body's 10 points, while the hat still keeps the
    // height at 40. No frame step is needed for the box to follow.
    figure->getBone("arm")->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(figure->getBoundingBox(), Rect(55, 65, 10, 40));

    figure->getBone("hat")->getDisplayManager()->getDecorativeDisplayByIndex(0)->getSkin()->setSpriteFrame(
        Skin::createEmptyFrame());
    // The hat's picture was swapped on the skin itself and not through its bone, so the box is
    // refreshed explicitly before it is read. A blank skin adds nothing to it, which leaves the
    // body's 10 by 10.
    figure->refreshContentBox();
    EXPECT_EQ(figure->getBoundingBox(), Rect(55, 65, 10, 10));

    // The body's [45, 55] becomes [90, 110] when scaled about the origin. The position is added
    // afterwards and is not scaled: 90 + 10 = 100 and 90 + 20 = 110, with sides of 20.
    figure->setScale(2);  // about the figure's origin
    EXPECT_EQ(figure->getBoundingBox(), Rect(100, 110, 20, 20));
}

// The same export is loaded and removed twice, once by the relative path and once by the full one.
// The second round also shows that a removed export can be loaded again.
TEST_F(ArmatureTest, RemovingAnExportByItsPathOrItsFullPathForgetsItsData)
{
    const std::string fullPath = path("artbase/") + kExportPath;
    const std::string byPath[] = {kExportPath, fullPath};
    for (const std::string& removal : byPath) {
        SCOPED_TRACE(removal);
        ASSERT_TRUE(store().addArmatureFileInfo(kExportPath));
        EXPECT_TRUE(store().isArmatureFileLoaded(kExportPath));
        // Both spellings have to lead to the same entry, whichever one was used for loading.
        EXPECT_TRUE(store().isArmatureFileLoaded(fullPath));
        // Held across the removal, so the checks further down can look at a figure whose export is
        // gone.
        RefPtr<Armature> kept = Armature::create("figure");
        ASSERT_TRUE(kept);

        store().removeArmatureFileInfo(removal);
        EXPECT_FALSE(store().isArmatureFileLoaded(kExportPath));
        EXPECT_EQ(store().getArmatureData("figure"), nullptr);
        EXPECT_EQ(store().getAnimationData("figure"), nullptr);
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"), nullptr);
        ::testing::internal::CaptureStderr();
        // Creating by a forgotten name fails with null and a log line that names the armature.
        EXPECT_EQ(Armature::create("figure"), nullptr);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("figure"), std::string::npos);
        // A figure made before keeps its data and its pictures.
        EXPECT_EQ(kept->getArmatureData()->bones.size(), 3u);
        EXPECT_EQ(kept->getBone("body")->getDisplayRenderNode()->getContentSize(), Size(10, 10));

        store().removeArmatureFileInfo(removal);  // a second removal is harmless
    }
}

TEST_F(ArmatureTest, ASheetSharedWithAnotherLoadedExportStaysWhenOneGoes)
{
    // The sheet is named relative to the export's own folder. This export lies beside the first
    // one, so both refer to the same sheet.
    writeFile("artbase/figure/second.ExportJson", R"({"sheets": ["figure-sheet.json"],
        "armatures": [{"name": "second", "bones": [{"name": "b", "displays": [{"name": "red.png"}]}]}]})");
    ASSERT_TRUE(store().addArmatureFileInfo(kExportPath));
    ASSERT_TRUE(store().addArmatureFileInfo("figure/second.ExportJson"));
    // Loading again succeeds but must not count as another user of the sheet. If it did, red.png
    // would still be in the cache after the two removals below.
    ASSERT_TRUE(store().addArmatureFileInfo(kExportPath));  // loaded once only

    store().removeArmatureFileInfo(kExportPath);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"), nullptr);
    EXPECT_NE(store().getArmatureData("second"), nullptr);
    // This export has no animations, yet its animation data exists with an empty movement list, so
    // it can be read without a null check.
    EXPECT_EQ(store().getAnimationData("second")->movements.size(), 0u);
    store().removeArmatureFileInfo("figure/second.ExportJson");
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"), nullptr);
}

// One broken export: the text for the failure trace and the content to write. The position in the
// table gives the file its name.
struct DamagedExport {
    const char* what;
    const char* json;  // null: no file at all
};

TEST_F(ArmatureTest, DamagedExportsGiveNoDataAndALogLine)
{
    // The cases spell out the rules an export must keep. Parents come before their children, names
    // are present and unique among bones, and a display index lies within its list: index 1 with
    // one display is refused. Keyframes are whole numbers in rising order and not past the
    // duration, so frame 5 of 4 fails. Opacity ends at 255, and 1e300 is valid JSON but beyond a
    // float's range of about 3.4e38.
    const DamagedExport cases[] = {
        {"missing file", nullptr},
        {"malformed JSON", R"({"armatures": [{"name": "figure", "bones": [)"},
        {"not an object", R"([1, 2])"},
        {"no armatures", R"({"frameRate": 24})"},
        {"armature without a name", R"({"armatures": [{"bones": []}]})"},
        {"bone without a name", R"({"armatures": [{"name": "figure", "bones": [{"x": 1}]}]})"},
        {"two bones of one name", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}, {"name": "a"}]}]})"},
        {"parent after its child", R"({"armatures": [{"name": "figure", "bones": [{"name": "a", "parent": "b"}, {"name": "b"}]}]})"},
        {"text for a number", R"({"armatures": [{"name": "figure", "bones": [{"name": "a", "x": "1"}]}]})"},
        {"display index past the list", R"({"armatures": [{"name": "figure", "bones": [{"name": "a", "displayIndex": 1,
            "displays": [{"name": "red.png"}]}]}]})"},
        {"display without a name", R"({"armatures": [{"name": "figure", "bones": [{"name": "a", "displays": [{}]}]}]})"},
        {"frame rate zero", R"({"frameRate": 0, "armatures": [{"name": "figure", "bones": []}]})"},
        {"animation of no armature", R"({"armatures": [{"name": "figure", "bones": []}],
            "animations": [{"armature": "other", "movements": []}]})"},
        {"movement track of no bone", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}]}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4, "bones": {"b": [{"frame": 0}]}}]}]})"},
        {"keyframes out of order", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}]}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4,
            "bones": {"a": [{"frame": 2}, {"frame": 1}]}}]}]})"},
        {"keyframe past the duration", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}]}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4, "bones": {"a": [{"frame": 5}]}}]}]})"},
        {"fractional frame", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}]}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4, "bones": {"a": [{"frame": 1.5}]}}]}]})"},
        {"unknown easing", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}]}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4, "tweenEasing": "wobbly"}]}]})"},
        {"opacity out of range", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}]}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4, "bones": {"a": [{"frame": 0, "opacity": 256}]}}]}]})"},
        {"colour of two parts", R"({"armatures": [{"name": "figure", "bones": [{"name": "a"}]}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4, "bones": {"a": [{"frame": 0, "color": [1, 2]}]}}]}]})"},
        {"loop not a flag", R"({"armatures": [{"name": "figure", "bones": []}],
            "animations": [{"armature": "figure", "movements": [{"name": "m", "duration": 4, "loop": 1}]}]})"},
        {"number too large for a float", R"({"armatures": [{"name": "figure", "bones": [{"name": "a", "y": 1e300}]}]})"},
    };
    // Must stay a reference: the file name below is computed from the element's address within the
    // array, and a copy would have an unrelated address.
    for (const DamagedExport& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        // The distance from the start of the array is the case's index, so the first case becomes
        // damaged/0.ExportJson. Separate names keep one case from reading the file of another.
        const std::string name = "damaged/" + std::to_string(&damaged - cases) + ".ExportJson";
        if (damaged.json)
            writeFile("artbase/" + name, damaged.json);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(store().addArmatureFileInfo(name));
        const std::string log = ::testing::internal::GetCapturedStderr();
        // The log line has to name the file, or a broken export among many could not be found.
        EXPECT_NE(log.find(name), std::string::npos) << log;
        EXPECT_FALSE(store().isArmatureFileLoaded(name));
        // Loading is all or nothing. In the easing case, for example, the armature "figure" is
        // well formed and the fault lies in the animations, but the armature must not be stored
        // either.
        EXPECT_EQ(store().getArmatureData("figure"), nullptr);
    }
}

// Reads a minimal export and checks the values that stand in for omitted fields.
TEST(ExportReader, DefaultsFillWhatTheExportLeavesOut)
{
    std::optional<ExportData> data = ExportReader::read(R"({"armatures": [{"name": "f", "bones": [
        {"name": "a"}, {"name": "b", "displays": [{"name": "p.png", "anchorY": 0}]}]}],
        "animations": [{"armature": "f", "movements": [{"name": "m", "bones": {"b": [{"frame": 0, "tweenEasing": "none"}]}}]}]})",
                                                        "test", "folder/");
    ASSERT_TRUE(data);
    // An omitted frame rate becomes 24, whereas an explicit 0 is refused, as the damaged cases
    // show.
    EXPECT_EQ(data->frameRate, 24);
    const ArmatureData& f = *data->armatures[0];
    EXPECT_EQ(f.folder, "folder/");
    // The default depends on the display list: -1 for a bone without displays, and 0, the first
    // display, for a bone that has some.
    EXPECT_EQ(f.bones[0].displayIndex, -1);  // nothing to show
    EXPECT_EQ(f.bones[1].displayIndex, 0);
    EXPECT_EQ(f.bones[1].scaleX, 1);
    // The anchor's axes default separately: y was given as 0, and x falls back to the middle.
    EXPECT_EQ(f.bones[1].displays[0].skin.anchor, Vec2(0.5f, 0));
    const MovementData& m = data->animations[0]->movements[0];
    // Without a duration the movement is 0 frames long, and its keyframe at 0 is still within
    // range.
    EXPECT_EQ(m.duration, 0);
    EXPECT_FALSE(m.loop);
    // A movement holds tracks just for the bones it animates, so index 0 here is the track of "b",
    // although "b" is the second bone of the armature.
    const FrameData& key = m.bones[0].frames[0];
    // Null stands for the easing "none" that the export asked for; it is not a default.
    EXPECT_EQ(key.easing, nullptr);
    EXPECT_FALSE(key.displayIndex);
    EXPECT_EQ(key.opacity, 255);
    EXPECT_EQ(key.color, Color3B::WHITE);
}

}  // namespace
}  // namespace stage
