// What a figure draws: one display per bone in bone z-order, display changes, new pictures for
// skins, empty frames, displays added by the game, tint.

#include "ArmatureTestSupport.h"

#include "armature/Bone.h"
#include "armature/Skin.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"

namespace stage {
namespace {

using namespace armaturetest;

// Points at the centres of the rest-pose displays.
constexpr Vec2 kBody{50, 50}, kArm{80, 50}, kHat{50, 80};

// Checks figures by the pixels they leave on a headless stage, mostly at the centres of the
// displays in the rest pose. The tests change a bone, a skin or the whole figure, step the stage
// once so that the change is drawn, and then read colours back. A step left out before a read
// would show the previous frame. Display indices and list sizes are checked beside the pixels,
// since a black point alone cannot tell a hidden display from a blank skin.
TEST_F(ArmatureTest, AtRestEachBoneShowsItsDefaultDisplayWhereItsBoneIs)
{
    ASSERT_NE(figureOnStage(), nullptr);
    EXPECT_TRUE(nearColor(at(kBody.x, kBody.y), kRed));
    EXPECT_TRUE(nearColor(at(kArm.x, kArm.y), kBlue));
    EXPECT_TRUE(nearColor(at(kHat.x, kHat.y), kWhite));
    // Pictures are 10 points wide: just outside the body is the background.
    EXPECT_TRUE(nearColor(at(56, 50), kBlack));
    EXPECT_TRUE(nearColor(at(44, 50), kBlack));
}

TEST_F(ArmatureTest, ChangingABonesDisplayShowsThatDisplayOrNothing)
{
    Armature* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    Bone* body = figure->getBone("body");

    // False leaves the display open to later keyframes; a forced change would hold against them.
    body->changeDisplayWithIndex(1, false);
    stage->step();
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 1);
    EXPECT_TRUE(nearColor(at(kBody.x, kBody.y), kGreen));

    body->changeDisplayWithIndex(-1, false);
    stage->step();
    EXPECT_EQ(body->getDisplayRenderNode(), nullptr);
    EXPECT_TRUE(nearColor(at(kBody.x, kBody.y), kBlack));
    // The children still hang where the body is.
    EXPECT_TRUE(nearColor(at(kArm.x, kArm.y), kBlue));

    ::testing::internal::CaptureStderr();
    body->changeDisplayWithIndex(5, false);  // no such display: nothing changes
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("body"), std::string::npos);
    // A refused index is not clamped to the list: the bone goes on showing nothing.
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), -1);

    body->changeDisplayWithName("red.png", false);
    stage->step();
    EXPECT_TRUE(nearColor(at(kBody.x, kBody.y), kRed));
}

TEST_F(ArmatureTest, ASkinShowsANewFrameAndAnEmptyFrameDrawsNothing)
{
    Armature* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    // The skin is reached through the bone's display list, so the changes below replace its
    // picture and leave the bone's display index alone.
    Skin* bodySkin = figure->getBone("body")->getDisplayManager()->getDecorativeDisplayByIndex(0)->getSkin();
    ASSERT_NE(bodySkin, nullptr);

    bodySkin->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("blue.png"));
    stage->step();
    EXPECT_TRUE(nearColor(at(kBody.x, kBody.y), kBlue));
    EXPECT_EQ(bodySkin->getDisplayName(), "red.png");  // still the display the export named

    // Unlike display index -1, an empty frame keeps the skin as the shown display and just leaves
    // it without a picture.
    bodySkin->setSpriteFrame(Skin::createEmptyFrame());
    stage->step();
    EXPECT_TRUE(bodySkin->isBlank());
    EXPECT_TRUE(nearColor(at(kBody.x, kBody.y), kBlack));
    EXPECT_TRUE(nearColor(at(kHat.x, kHat.y), kWhite));

    // A bigger picture keeps the skin's anchor in the middle.
    writePng("artbase/big.png", solidImage(20, 20, kGreen));
    // Centred on (50, 50), the 20-point picture covers [40, 60], so 41 is green and 39 is not. Had
    // the old lower left corner been kept, it would cover [45, 65] and 41 would be black.
    bodySkin->setSpriteFrame(Sprite::create("big.png")->getSpriteFrame());
    stage->step();
    EXPECT_TRUE(nearColor(at(41, 41), kGreen));
    EXPECT_TRUE(nearColor(at(39, 41), kBlack));
}

// The bones' z-orders run against the hierarchy: "front" is a child of "back" but has z 3 against
// 5.
TEST_F(ArmatureTest, BonesDrawInZOrderWhateverTheirPlaceInTheHierarchy)
{
    // The sheet path is resolved from the export's folder, so it climbs out of stack/ to reach the
    // sheet in figure/.
    writeFile("artbase/stack/stack.ExportJson", R"({"sheets": ["../figure/figure-sheet.json"],
      "armatures": [{"name": "stack", "bones": [
        {"name": "back", "z": 5, "displays": [{"name": "red.png"}]},
        {"name": "front", "parent": "back", "x": 5, "z": 3, "displays": [{"name": "green.png"}]},
        {"name": "top", "x": 10, "z": 9, "displays": [{"name": "blue.png"}]}]}]})");
    ASSERT_TRUE(store().addArmatureFileInfo("stack/stack.ExportJson"));
    Armature* stack = Armature::create("stack");
    ASSERT_NE(stack, nullptr);
    stack->setPosition(100, 100);
    Scene* scene = Scene::create();
    scene->addChild(stack);
    stage->run(scene);
    stage->step();
    // back [95, 105], front [100, 110] under it, top [105, 115] over both.
    EXPECT_TRUE(nearColor(at(97, 100), kRed));
    // Here "back" and "front" overlap, and the parent wins with the higher z-order.
    EXPECT_TRUE(nearColor(at(102, 100), kRed));
    EXPECT_TRUE(nearColor(at(107, 100), kBlue));

    // 10 lifts the bone above "top" with its 9, so it now covers both neighbours where they
    // overlap.
    stack->getBone("front")->setLocalZOrder(10);
    stage->step();
    EXPECT_TRUE(nearColor(at(102, 100), kGreen));
    EXPECT_TRUE(nearColor(at(107, 100), kGreen));
}

TEST_F(ArmatureTest, DisplaysAddedByTheGameReplaceOrExtendTheList)
{
    Armature* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    Bone* arm = figure->getBone("arm");

    DisplayData green{"green.png", {}};
    // The skin's offset raises the picture from the bone's y of 50 to 55, so it covers [50, 60].
    // The point at 59 is then green, and the one at 47, which the blue display used to cover, is
    // black.
    green.skin.position = {0, 5};
    arm->addDisplay(green, 1);  // past the list: appended
    ASSERT_EQ(arm->getDisplayManager()->getDecorativeDisplayList().size(), 2u);
    arm->changeDisplayWithIndex(1, false);
    stage->step();
    EXPECT_TRUE(nearColor(at(kArm.x, kArm.y + 9), kGreen));
    EXPECT_TRUE(nearColor(at(kArm.x, kArm.y - 3), kBlack));

    writePng("artbase/yellow.png", solidImage(4, 4, {255, 255, 0, 255}));
    RefPtr<Sprite> yellow = Sprite::create("yellow.png");  // looked at after the arm lets it go
    // A plain sprite can be a display as well, and the bone then returns that very node as its
    // render node. At 4 points wide it covers [78, 82], so 83 is background again.
    arm->addDisplay(yellow, 1);  // replaces the shown display, so it shows at once
    stage->step();
    EXPECT_EQ(arm->getDisplayRenderNode(), yellow.get());
    EXPECT_EQ(arm->getDisplayManager()->getDecorativeDisplayList().size(), 2u);
    EXPECT_TRUE(nearColor(at(kArm.x, kArm.y), {255, 255, 0, 255}));
    EXPECT_TRUE(nearColor(at(kArm.x + 3, kArm.y), kBlack));

    ::testing::internal::CaptureStderr();
    // One node cannot be two displays of the bone, so the call is refused with a log line and the
    // list keeps its two entries.
    arm->addDisplay(yellow, -1);  // already a display of the arm
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(arm->getDisplayManager()->getDecorativeDisplayList().size(), 2u);

    // Removing the shown display leaves the bone empty; it does not fall back to the blue one at
    // index 0.
    arm->removeDisplay(1);
    EXPECT_EQ(arm->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(yellow->getParent(), nullptr);
}

TEST_F(ArmatureTest, TheFiguresOpacityAndColourTintEveryDisplay)
{
    Armature* figure = figureOnStage();
    ASSERT_NE(figure, nullptr);
    // The tint multiplies channel by channel: white becomes (255, 0, 255), while red has no blue
    // to keep and stays red. Opacity 128 of 255 over black then brings 255 down to 128.
    figure->setColor({255, 0, 255});
    figure->setOpacity(128);
    stage->step();
    // White hat tinted magenta, half covering the black background.
    EXPECT_TRUE(nearColor(at(kHat.x, kHat.y), {128, 0, 128, 255}));
    EXPECT_TRUE(nearColor(at(kBody.x, kBody.y), {128, 0, 0, 255}));
}

TEST_F(ArmatureTest, ADisplayWhosePictureIsFoundNowhereStaysBlank)
{
    writeFile("artbase/lost/lost.ExportJson", R"({"armatures": [{"name": "lost", "bones": [
        {"name": "a", "displays": [{"name": "nowhere.png"}]}]}]})");
    // Loading succeeds because a missing picture is no damage to the export; it is noticed and
    // logged when the figure is created.
    ASSERT_TRUE(store().addArmatureFileInfo("lost/lost.ExportJson"));
    ::testing::internal::CaptureStderr();
    Armature* lost = Armature::create("lost");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("nowhere.png"), std::string::npos);
    ASSERT_NE(lost, nullptr);
    Skin* skin = lost->getBone("a")->getDisplayManager()->getDecorativeDisplayByIndex(0)->getSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->isBlank());
    // With its one skin blank, the figure has no extent at all.
    EXPECT_EQ(lost->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace stage
