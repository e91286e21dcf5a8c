// The end of the tiered cake: "btn_next" photographs the stand into "personCake.png" (its
// content size, tiers and decorations, never the tray), celebrates once and 3.3 s later hands
// over to the transition screen with the step done; a picture that cannot be saved leaves no
// partial file behind.

#include "CakeDecStage.h"

#include "ChangeLayer.h"
#include "cake/CakeSceneExit.h"
#include "particleLayer.h"

#include "io/Image.h"
#include "scene/Director.h"
#include "scene/TextureCache.h"

#include <filesystem>
#include <optional>

using stage::Node;
using stage::Vec2;

namespace {

constexpr int kLeaveFrames = 198;  // 3.3 s

class CakeDecFinishTest : public CakeDecStage {
protected:
    // Five tiers, a topper, a preset cream piece, a stroke of cream and a tray.
    void decorateFully()
    {
        showLandedScene();
        buildAllTiers(4);
        tapTab("toppers");
        chooseIcon(2);
        tapTab("cream");
        chooseIcon(10);
        chooseIcon(1);
        stroke({{150, 420}, {450, 420}});
        tapTab("tray");
        chooseIcon(6);
    }
    std::string savedPath() const { return folder.path() + "personCake.png"; }
    int overlays() const
    {
        int count = 0;
        for (Node* child : scene->getChildren())
            count += dynamic_cast<particleLayer*>(child) != nullptr;
        return count;
    }
    // The alpha of a stand point in a picture of the stand (rows top-down).
    static int alphaAt(const stage::Image& picture, Vec2 standPoint)
    {
        return picture.pixelAt(static_cast<int>(standPoint.x), picture.height() - 1 - static_cast<int>(standPoint.y))[3];
    }
    static Vec2 centreOf(const Node* n)
    {
        const stage::Rect box = n->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
};

TEST_F(CakeDecFinishTest, ThePictureHoldsTheStandAsDecoratedWithoutItsTray)
{
    decorateFully();
    Node* tray = node("tray_big");
    ASSERT_TRUE(shows(tray, "PNG/Lumivale_CAKE/CAKE PNG/6/tray/tray5.png"));
    const Vec2 home = stand()->getPosition();
    const Vec2 anchor = stand()->getAnchorPoint();
    stage.tap("btn_next");
    advanceFrames(1);

    std::optional<stage::Image> picture = stage::Image::load(savedPath());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), static_cast<int>(stand()->getContentSize().width));
    EXPECT_EQ(picture->height(), static_cast<int>(stand()->getContentSize().height));
    // The stand is as it was, tray and all.
    EXPECT_EQ(stand()->getPosition(), home);
    EXPECT_EQ(stand()->getAnchorPoint(), anchor);
    EXPECT_TRUE(tray->isVisible());

    for (int tier = 0; tier < CakeDecLayer::kTierCount; ++tier)
        EXPECT_EQ(alphaAt(*picture, centreOf(node(slot(tier)))), 255) << "tier " << tier;
    std::vector<Node*> toppers = onStand("cake_topper_dec");
    ASSERT_EQ(toppers.size(), 1u);
    EXPECT_EQ(alphaAt(*picture, toppers[0]->getPosition()), 255) << "the topper";
    EXPECT_EQ(alphaAt(*picture, onStand("creamDec").at(0)->getPosition()), 255) << "the cream piece";

    // Where only the tray lies (under the bottom tier) the picture is empty, although the tray
    // itself shows there.
    const stage::Rect trayBox = tray->getBoundingBox();
    const float tierBottom = node(slot(0))->getBoundingBox().getMinY();
    ASSERT_LT(trayBox.getMinY() + 4, tierBottom);
    int trayPixels = 0;
    for (float y = trayBox.getMinY() + 1; y < tierBottom; y += 2)
        for (float x = trayBox.getMinX() + 1; x < trayBox.getMaxX(); x += 2)
            EXPECT_EQ(alphaAt(*picture, {x, y}), 0) << x << "," << y;
    ASSERT_TRUE(CakeSceneExit::photograph(stand(), nullptr));
    std::optional<stage::Image> withTray = stage::Image::load(savedPath());
    ASSERT_TRUE(withTray);
    for (float y = trayBox.getMinY() + 1; y < tierBottom; y += 2)
        for (float x = trayBox.getMinX() + 1; x < trayBox.getMaxX(); x += 2)
            trayPixels += alphaAt(*withTray, {x, y}) > 0;
    EXPECT_GT(trayPixels, 100) << "the tray does lie there";
}

TEST_F(CakeDecFinishTest, TheOldPictureLeavesTheTextureCacheSoTheEatingSceneReadsTheNewOne)
{
    showLandedScene();
    buildAllTiers();
    const std::vector<uint8_t> old = stage::Image(2, 2, std::vector<uint8_t>(16, 255)).encodePng();
    ASSERT_TRUE(stage::FileUtils::getInstance().writeDataToFile(old, savedPath()));
    stage::TextureCache& cache = *stage.director().getTextureCache();
    ASSERT_NE(cache.addImage(savedPath()), nullptr);
    stage.tap("btn_next");
    advanceFrames(1);
    EXPECT_EQ(cache.getTextureForKey(savedPath()), nullptr);
    stage::Texture2D* fresh = cache.addImage(savedPath());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getContentSize(), stand()->getContentSize());
}

TEST_F(CakeDecFinishTest, NextCelebratesOnceSlidesTheControlsOutAndLeavesAfterThreeAndAThirdSeconds)
{
    showLandedScene();
    buildAllTiers();
    logic().initStepNames(kSteps);
    logic().setCurrentStep("ChooseCakeLayer");
    const Vec2 next = stage.centerOf("btn_next");
    stage.tap(next);
    // The first release is heard in the first frame of the second tap, which the layout ignores.
    stage.tap(next);
    advanceFrames(1);
    int sinceRelease = 4;
    EXPECT_EQ(overlays(), 1);

    advanceFrames(48);  // 0.8 s
    sinceRelease += 48;
    EXPECT_EQ(node("btn_next"), nullptr);
    EXPECT_EQ(node("btn_reset"), nullptr);
    for (const char* name : {"icon_bg", "dec_board0"}) {
        Node* gone = node(name);
        ASSERT_NE(gone, nullptr) << name;
        const stage::Rect box = gone->getBoundingBox();
        EXPECT_LE(gone->getParent()->convertToWorldSpace({box.getMinX(), box.getMaxY()}).y, 0.01f)
            << name << " is below the screen";
    }

    // 3.3 s after the tap: the transition screen, the step done.
    advanceFrames(kLeaveFrames - 1 - sinceRelease);
    EXPECT_EQ(layerOnScreen<CakeDecLayer>(), scene);
    advanceFrames(1);
    EXPECT_NE(layerOnScreen<ChangeLayer>(), nullptr);
    EXPECT_TRUE(logic().isStepUnlock("ChooseCakeLayer"));
    EXPECT_EQ(logic().getWillUnlockStep(), "ChooseFlowerLayer");
}

TEST_F(CakeDecFinishTest, APictureThatCannotBeSavedLeavesNoPartialFileAndTheStepGoesOn)
{
    showLandedScene();
    buildAllTiers();
    // A folder in the way of the picture: writing works, putting it in place does not.
    std::filesystem::create_directories(savedPath() + "/kept");
    stage.tap("btn_next");
    advanceFrames(1);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind("personCake", 0) == 0)
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"personCake.png"});
    EXPECT_TRUE(std::filesystem::is_directory(savedPath() + "/kept"));
    EXPECT_EQ(overlays(), 1);
    advanceFrames(kLeaveFrames);
    EXPECT_NE(layerOnScreen<ChangeLayer>(), nullptr);
}

}  // namespace
