// The headless stage: fingers on nodes by name, the back key, exact frame counts, pixels, teardown.

#include "testkit/HeadlessStage.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouch.h"
#include "io/Image.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace stage {
namespace {

using testkit::HeadlessStage;

// A square that paints itself.
class Tile : public Node {
public:
    static Tile* create(Color4B color)
    {
        auto* tile = makeAutoreleased<Tile>();
        tile->_color = color;
        return tile;
    }
    // Fills the node's own box from its local origin; position, rotation and scale all arrive in
    // `transform`.
    void draw(Renderer& renderer, const AffineTransform& transform) override
    {
        renderer.drawSolid(getContentSize(), transform, _color);
    }

private:
    Color4B _color;
};

// Where touches began and ended, in stage coordinates. The listener writes here by reference, so
// the tests declare it before the stage and it is destroyed after it.
struct Heard {
    std::vector<Vec2> began, ended;
};

// A scene with a "button" node, rotated and scaled inside a moved parent, that claims touches.
Scene* sceneWithButton(Heard& heard)
{
    Scene* scene = Scene::create();
    Node* panel = Node::create();
    panel->setPosition(100, 200);
    panel->setScale(2);
    scene->addChild(panel);

    Tile* button = Tile::create(Color4B{255, 255, 0, 255});
    button->setName("button");
    button->setContentSize({40, 20});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(30, 10);
    // Positive angles turn clockwise. The lower-left corner lies (-20, -10) from the anchor and
    // turns to (-10, 20), which is (20, 30) in the panel and (100 + 2·20, 200 + 2·30) = (140, 260)
    // on the stage.
    button->setRotation(90);
    panel->addChild(button);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&heard, button](Touch* touch, Event*) {
        // Noted before the hit test, so touches that miss the button are recorded too.
        heard.began.push_back(touch->getLocation());
        // The bounding box is in the parent's space, so the touch is brought there first. Turned
        // by 90°, the 40 × 20 button spans x 20 to 40 and y -10 to 30 in the panel. Returning true
        // claims the touch, and only a claimed touch is heard to end.
        return button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchEnded = [&heard](Touch* touch, Event*) { heard.ended.push_back(touch->getLocation()); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    return scene;
}

TEST(HeadlessStage, FingerOnANodeByNameReachesItsListener)
{
    Heard heard;
    HeadlessStage stage;
    stage.run(sceneWithButton(heard));
    stage.step();

    // The button's centre: the panel puts its anchor (30, 10) at 100 + 2·30, 200 + 2·10.
    const Vec2 center = stage.centerOf("button");
    EXPECT_TRUE(center.fuzzyEquals({160, 220}, 1e-3f));
    stage.tap("button");
    ASSERT_EQ(heard.began.size(), 1u);
    ASSERT_EQ(heard.ended.size(), 1u) << "the listener claimed the touch and heard it end";
    EXPECT_TRUE(heard.began[0].fuzzyEquals(center, 1e-3f));
    EXPECT_TRUE(heard.ended[0].fuzzyEquals(center, 1e-3f));

    // A point at fractions of the content size: (0, 0) of the turned node is its top-left on screen.
    EXPECT_TRUE(stage.pointOf("button", 0, 0).fuzzyEquals({140, 260}, 1e-3f));
}

TEST(HeadlessStage, OnlyVisibleNodesAreFoundByName)
{
    Heard heard;
    HeadlessStage stage;
    Scene* scene = sceneWithButton(heard);
    Node* hiddenTwin = Node::create();
    hiddenTwin->setName("button");
    hiddenTwin->setVisible(false);
    scene->addChild(hiddenTwin, -1);  // found first, depth first, but hidden
    stage.run(scene);
    stage.step();

    EXPECT_NE(stage.findVisibleNode("button"), hiddenTwin);
    EXPECT_THROW(stage.findVisibleNode("nothing"), std::runtime_error);
    EXPECT_THROW(stage.tap("nothing"), std::runtime_error);
    // Hides just the panel. The button's own flag stays visible, so the search has to look at the
    // ancestors as well.
    stage.findVisibleNode("button")->getParent()->setVisible(false);
    EXPECT_THROW(stage.centerOf("button"), std::runtime_error) << "an ancestor hides it";
}

TEST(HeadlessStage, BackKeyIsAReleasedBackKey)
{
    HeadlessStage stage;
    Scene* scene = Scene::create();
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { keys.emplace_back(code, true); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { keys.emplace_back(code, false); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    stage.run(scene);
    stage.step();

    stage.pressBack();
    // Only the release is delivered; a press would have added a first entry with `true`.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].first, EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(keys[0].second);
}

TEST(HeadlessStage, AdvanceRunsWholeFramesOfTheExactClock)
{
    HeadlessStage stage;
    Scene* scene = Scene::create();
    double elapsed = 0;
    scene->schedule([&](float dt) { elapsed += dt; }, "clock");
    stage.run(scene);
    stage.step();
    // Frames are counted from here, after the first step. That step must add no time to `elapsed`,
    // or the comparison at the end would be a whole frame off.
    const uint64_t start = stage.frameCount();

    const struct {
        double seconds;
        int frames;
    } cases[] = {{0.5, 30}, {1.8, 108}, {0.016, 1}, {0.024, 1}, {0.0, 0}};
    // Seconds times 60, rounded to the nearest frame: 0.016 gives 0.96 and 0.024 gives 1.44, both
    // one frame. The five cases add up to 140 frames.
    for (const auto& c : cases) {
        const uint64_t before = stage.frameCount();
        stage.advance(c.seconds);
        EXPECT_EQ(stage.frameCount() - before, static_cast<uint64_t>(c.frames)) << c.seconds << " s";
    }
    // The small tolerance is for the float steps being summed.
    EXPECT_NEAR(elapsed, (stage.frameCount() - start) / 60.0, 1e-5);
}

TEST(HeadlessStage, PixelsAndScreenshotsAreUprightStraightRgba)
{
    // Frame and design have the same size, so one design unit is one pixel.
    HeadlessStage stage({.frame = {64, 96}, .design = {64, 96}});
    Scene* scene = Scene::create();
    Tile* bottom = Tile::create(Color4B{255, 0, 0, 255});
    // With y up, a height of 8 from the origin fills the picture's rows 88 to 95.
    bottom->setContentSize({64, 8});
    scene->addChild(bottom);
    stage.run(scene);
    stage.step();

    EXPECT_EQ(stage.pixel(0, 95), (Color4B{255, 0, 0, 255})) << "the bottom row of the picture";
    EXPECT_EQ(stage.pixel(0, 0), Color4B::BLACK);
    // Takes a design point with y up, unlike pixel() above, which counts rows from the top.
    EXPECT_EQ(stage.pixelAt({10, 2}), (Color4B{255, 0, 0, 255}));
    const std::vector<uint8_t> rgba = stage.readPixels();
    ASSERT_EQ(rgba.size(), 64u * 96 * 4);
    // The red byte of the first pixel in the last row: 95 full rows of 64 pixels, 4 bytes each,
    // come before it.
    EXPECT_EQ(rgba[(95 * 64) * 4], 255);

    const auto path = std::filesystem::temp_directory_path() / "headless-stage-test.png";
    ASSERT_TRUE(stage.saveScreenshot(path.string()));
    const auto image = Image::load(path.string());
    // Removed before the checks on the image, so a failing one leaves no file in the temporary
    // folder.
    std::filesystem::remove(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 96);
    EXPECT_EQ(image->pixels(), rgba);
}

TEST(HeadlessStage, TeardownLeavesNothingForTheNextStage)
{
    int heardByOldListener = 0;
    {
        HeadlessStage first;
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++heardByOldListener; };
        // A fixed-priority listener hangs on no node, so the end of the scene does not remove it;
        // the stage's own teardown has to.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        first.run(Scene::create());
        first.step(5);
    }
    // Built only after the block above has destroyed the first stage, so it must start with no
    // scene and no frames counted.
    HeadlessStage second;
    EXPECT_EQ(second.director().getRunningScene(), nullptr);
    EXPECT_EQ(second.frameCount(), 0u);
    second.pressBack();
    EXPECT_EQ(heardByOldListener, 0);
}

// Launches as a game does: its own design resolution, then its first scene.
class GameLikeApplication : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        Director* director = Director::getInstance();
        // Replaces the design size the stage came with, and does so before the first scene is
        // made.
        director->getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::NO_BORDER);
        director->runWithScene(Scene::create());
        return true;
    }
};

TEST(HeadlessStage, LaunchRunsTheApplicationOnTheStagesView)
{
    HeadlessStage stage;
    GameLikeApplication application;
    ASSERT_TRUE(stage.launch(application));
    // The application gets its view from the director, so the director has to hold the stage's
    // view by the time of the launch.
    EXPECT_EQ(stage.director().getView(), &stage.view());
    stage.step();
    EXPECT_NE(stage.director().getRunningScene(), nullptr);
    EXPECT_EQ(stage.director().getVisibleSize(), (Size{720, 1280}));
    // The render target must have followed the new design size too, not just the view.
    EXPECT_EQ(stage.director().getScreenTarget()->designSize(), (Size{720, 1280}));
}

TEST(HeadlessStage, DesignCanBeWidenedToTheFrame)
{
    HeadlessStage phone({.frame = {1080, 1920}, .widenToFrame = true});
    // 1137.78 is 640 · 1920 / 1080: the width stays and the height grows until the design has the
    // frame's shape.
    EXPECT_NEAR(phone.view().getDesignResolutionSize().height, 1137.78f, 0.01f);
    EXPECT_TRUE(phone.director().getVisibleOrigin().fuzzyEquals({0, 0}, 1e-3f));
    // This frame is wider in shape than 640 × 960, so the width grows instead: 960 · 1536 / 2048 =
    // 720.
    const Size tablet = testkit::widenedToFrame({1536, 2048}, {640, 960});
    EXPECT_NEAR(tablet.width, 720, 1e-3);
    EXPECT_NEAR(tablet.height, 960, 1e-3);
}

}  // namespace
}  // namespace stage
