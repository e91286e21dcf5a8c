// The scene base on the frame clock with a real layout: releases routed to process-wide handlers
// or to touchEnd, the common buttons sliding in from their own side one after another, the
// pulsing "next" button, the back key, the background covering the screen with its HD overlay on
// big frames, the finger prompt and the looping effect stopped with the layer.

#include "BaseStepLayer.h"

#include "KeyBackEvent.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "support/RecordedAudio.h"
#include "support/TestAssets.h"

#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"
#include "testkit/HeadlessStage.h"
#include "time/Actions.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using stage::Node;
using stage::Vec2;
using stage::testkit::HeadlessStage;
using stage::testkit::StageOptions;

namespace {

// The base finds its nodes by the names used here. There is no "finger" node, which makes the
// layer fall back to "hand.png", and the scale and rotation of "btn_next" are unusual so that the
// pulse test can tell which of them is kept.
constexpr const char* kLayout = R"({
  "version": 1,
  "root": {"type": "Node", "name": "root", "size": [640, 960], "children": [
    {"type": "Sprite", "name": "bg", "picture": "bg.png", "position": [320, 480]},
    {"type": "Button", "name": "btn_home", "normal": "btn.png", "position": [60, 900]},
    {"type": "Button", "name": "btn_more", "normal": "btn.png", "position": [580, 900]},
    {"type": "Button", "name": "btn_play", "normal": "btn.png", "position": [320, 480]},
    {"type": "Button", "name": "btn_next", "normal": "btn.png", "position": [320, 100], "scale": 0.8, "rotation": 30},
    {"type": "Sprite", "name": "btn_next_light", "picture": "btn.png", "position": [320, 100]}
  ]}
})";

// A step scene on the test layout that writes down the releases that reach it.
class RecordingStep : public BaseStepLayer {
public:
    static RecordingStep* create(std::vector<std::string> commonButtons)
    {
        return stage::makeAutoreleased<RecordingStep>(std::move(commonButtons));
    }
    explicit RecordingStep(std::vector<std::string> commonButtons) : _buttons(std::move(commonButtons)) {}

    bool init() override
    {
        // The base is set up first. The button list and the layout are then filled in before the
        // layer enters a scene, because the entrances that start on appearance need both.
        if (!BaseStepLayer::init())
            return false;
        _commonButtons = _buttons;
        _studioLayer = StudioLayer::create("StepTest.csb");
        addChild(_studioLayer);
        return true;
    }
    // Gets only the releases that no registered handler took, so this list and a handler's own
    // list together show where each tap went.
    void touchEnd(stage::ui::Widget* widget) override { released.push_back(widget->getName()); }

    Node* node(const std::string& name) const { return _studioLayer->getNodeByName(name); }
    Node* finger() const { return _finger; }
    // The id goes into the base's field, which is how the base's teardown knows which effect to
    // stop.
    void startLoop(const std::string& sound) { _loopSoundId = SingleInstance<SoundPlayer>::getInstance()->playEffectLoop(sound); }

    std::vector<std::string> released;

private:
    std::vector<std::string> _buttons;
};

// A 320 x 480 frame has the same 2:3 shape as the 640 x 960 design, so nothing is widened and
// layout coordinates are also screen coordinates. Other shapes widen the visible area.
StageOptions frameOf(float width, float height)
{
    StageOptions options;
    options.frame = {width, height};
    options.widenToFrame = true;
    return options;
}

// Process-wide handlers of other tests are put aside, and this test's are dropped afterwards.
class BaseStepLayerTest : public testing::Test {
protected:
    BaseStepLayerTest()
    {
        // The map is held by pointer and may not exist yet. Swapping with the empty savedClicks
        // keeps the old handlers and leaves the live map empty.
        if (BaseStepLayer::clickBtns)
            std::swap(*BaseStepLayer::clickBtns, savedClicks);
        std::swap(BaseStepLayer::keyBack, savedKeyBack);
        assets.addText("StepTest.csb", kLayout);
        assets.addPicture("btn.png", 40, 40);
        assets.addPicture("hand.png", 30, 30);
        assets.addSound("sound/loop.wav", 5);
    }
    ~BaseStepLayerTest() override
    {
        // Checked again, because a test may have created the map by registering a handler. In that
        // case savedClicks is empty and the assignment simply clears the map.
        if (BaseStepLayer::clickBtns)
            *BaseStepLayer::clickBtns = std::move(savedClicks);
        BaseStepLayer::keyBack = std::move(savedKeyBack);
    }

    // Runs a new scene holding the step; it has appeared after this.
    RecordingStep* show(HeadlessStage& stage, std::vector<std::string> commonButtons = {"btn_home", "btn_more"})
    {
        RecordingStep* step = RecordingStep::create(std::move(commonButtons));
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(step);
        stage.run(scene);
        // One frame has to pass for the scene to appear. Tests count their own frames from the
        // state this step leaves, which is their frame 0.
        stage.step();
        return step;
    }

    std::map<std::string, BaseStepLayer::BtnClick> savedClicks;
    std::function<bool()> savedKeyBack;
    TestAssets assets;
};

TEST_F(BaseStepLayerTest, RegisteredHandlersTakeTheirNamesFromTouchEndInEveryScene)
{
    assets.addPicture("bg.png", 640, 960);
    HeadlessStage stage(frameOf(320, 480));
    std::vector<std::string> handled;
    BaseStepLayer::insertBtnClick("btn_home", [&](stage::ui::Widget* widget) { handled.push_back("first " + widget->getName()); });
    // A stored empty handler would take the release away from touchEnd. Since it is not stored,
    // "btn_play" still arrives in the step's released list.
    BaseStepLayer::insertBtnClick("btn_play", nullptr);  // empty: not stored

    // The second round shows a new scene without registering again, which proves that the handlers
    // belong to the process and not to a layer.
    for (int scene = 0; scene < 2; ++scene) {
        SCOPED_TRACE(scene);
        RecordingStep* step = show(stage);
        // The second button starts 0.15 s after the first and slides for 1.1 s, so both stand at
        // their layout positions after 1.25 s and can be tapped there.
        stage.advance(1.5);  // the corner buttons are in
        stage.tap("btn_home");
        stage.tap("btn_play");
        EXPECT_EQ(step->released, std::vector<std::string>{"btn_play"});
        EXPECT_EQ(handled, std::vector<std::string>{"first btn_home"});
        handled.clear();
    }

    // The same name replaces the earlier handler instead of adding one. The scene already on
    // screen uses the new one at once, so the handler is looked up at the release and not when the
    // layer is built.
    BaseStepLayer::insertBtnClick("btn_home", [&](stage::ui::Widget* widget) { handled.push_back("second " + widget->getName()); });
    stage.tap("btn_home");
    EXPECT_EQ(handled, std::vector<std::string>{"second btn_home"});
}

TEST_F(BaseStepLayerTest, CommonButtonsSlideInFromTheirOwnSideOneAfterAnother)
{
    struct Case {
        std::vector<std::string> commonButtons;
        // The button, the frame after the scene's appearance at which it shows, and its side.
        struct Entrance {
            std::string name;
            // Counted at 60 frames a second: a turn of 0.15 s is 9 frames, so the second button
            // found shows at frame 9.
            int frame;
            bool fromLeft;
        };
        std::vector<Entrance> entrances;
    };
    const Case cases[] = {
        {{"btn_home", "btn_more"}, {{"btn_home", 0, true}, {"btn_more", 9, false}}},
        {{"btn_more", "btn_home"}, {{"btn_more", 0, false}, {"btn_home", 9, true}}},
        {{"btn_missing", "btn_more"}, {{"btn_more", 0, false}}},  // only buttons found take a turn
    };
    assets.addPicture("bg.png", 640, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commonButtons.front());
        // Each case gets its own stage, so actions and positions from the previous case cannot
        // reach it.
        HeadlessStage stage(frameOf(320, 480));
        RecordingStep* step = show(stage, c.commonButtons);
        const float visibleWidth = stage.director().getVisibleSize().width;
        // Thirteen frames, 0 to 12, reach past the second start at frame 9 and so cover both sides
        // of the moment it becomes visible.
        for (int frame = 0; frame <= 12; ++frame) {
            for (const auto& entrance : c.entrances) {
                Node* button = step->node(entrance.name);
                SCOPED_TRACE(entrance.name + " frame " + std::to_string(frame));
                // Checks both directions: a button must stay hidden before its turn and must stay
                // visible from then on.
                ASSERT_EQ(button->isVisible(), frame >= entrance.frame);
                if (frame == entrance.frame) {
                    // Off screen on its side, just starting to move.
                    if (entrance.fromLeft)
                        EXPECT_LT(button->getPositionX(), 0.0f);
                    else
                        EXPECT_GT(button->getPositionX(), visibleWidth);
                    EXPECT_FLOAT_EQ(button->getPositionY(), 900.0f);
                }
            }
            // Stepping comes after the checks, so the first pass sees the scene exactly as show()
            // left it.
            stage.step();
        }
        // Long enough for the last entrance whatever the loop above already ran: 0.15 s of waiting
        // plus 1.1 s of sliding. In the third case "btn_home" is not in the list, so it simply
        // keeps its layout position.
        stage.advance(0.15 + 1.1);
        EXPECT_EQ(step->node("btn_home")->getPosition(), Vec2(60, 900));
        EXPECT_EQ(step->node("btn_more")->getPosition(), Vec2(580, 900));
    }
}

TEST_F(BaseStepLayerTest, TheNextButtonPulsesEveryTwoSecondsAndItsLightSpins)
{
    assets.addPicture("bg.png", 640, 960);
    HeadlessStage stage(frameOf(320, 480));
    RecordingStep* step = show(stage);
    Node* next = step->node("btn_next");
    Node* light = step->node("btn_next_light");
    // The layout turns the button by 30 degrees, and the layer is expected to straighten it on
    // appearance. The scale of 0.8 is kept and is the base of the pulse.
    EXPECT_FLOAT_EQ(next->getRotation(), 0.0f);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 2 s still, then up to s + 0.1 and back to s in 1.15 s under one ease-out, which
        // reaches the top early (about 0.14 s in).
        float stillMax = 0;
        // The step runs after each measurement, so the 120 samples cover the 2 s wait and the loop
        // ends just where the pulse begins. The largest deviation is kept, so a single moving
        // frame is enough to fail.
        for (int frame = 0; frame < 120; ++frame, stage.step())
            stillMax = std::max(stillMax, std::abs(next->getScale() - 0.8f));
        EXPECT_LT(stillMax, 1e-4f);
        // 9 frames are 0.15 s, next to the peak at about 0.14 s, where the scale is 0.8 + 0.1 =
        // 0.9.
        stage.step(9);
        EXPECT_NEAR(next->getScale(), 0.9f, 0.01f);
        // 120 + 9 + 60 = 189 frames, which is 3.15 s, the length of one round. The next pass
        // therefore starts exactly on a new wait.
        stage.step(60);  // 3.15 s: the round is over
        EXPECT_NEAR(next->getScale(), 0.8f, 0.002f);
    }
    // 2 × 3.15 s of spinning at 90 degrees a second, counted from the appearance.
    EXPECT_NEAR(std::fmod(light->getRotation(), 360.0f), std::fmod(2 * 3.15f * 90, 360.0f), 0.5f);
}

TEST_F(BaseStepLayerTest, TheBackKeyAsksKeyBackOnceAPressOrPassesTheKeyOn)
{
    assets.addPicture("bg.png", 640, 960);
    HeadlessStage stage(frameOf(320, 480));
    RecordingStep* step = show(stage);
    // With no keyBack set, the layer reports the key as not handled. The press that follows must
    // get through without a handler to call.
    EXPECT_FALSE(step->onBack());
    stage.pressBack();

    int asked = 0;
    bool answer = true;
    // The answer is captured by reference, so the test can change it between presses without
    // setting the handler again.
    BaseStepLayer::keyBack = [&] {
        ++asked;
        return answer;
    };
    stage.pressBack();
    EXPECT_EQ(asked, 1);
    // The flag follows the answer of the last press: true when keyBack handled it, false after the
    // unhandled press below.
    EXPECT_TRUE(KeyBackEvent::onBackFalag);

    // Entering again does not register the layer twice: an unhandled press asks once.
    answer = false;
    // Removing the layer drops the parent's reference. This extra one keeps the layer alive until
    // the scene has taken it back, and is then given up.
    step->retain();
    step->removeFromParent();
    stage.currentScene()->addChild(step);
    step->release();
    stage.pressBack();
    // One more press raises the count from 1 to 2. The answer is false here because an unhandled
    // key is passed on, so a second registration of the layer would show up as a third call.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(KeyBackEvent::onBackFalag);
}

TEST_F(BaseStepLayerTest, TheBackgroundCoversTheScreenWidthRatioWinningWhenBothAreShort)
{
    struct Case {
        int width, height;
        // Width is tried first: 100 x 200 needs 640 / 100 = 6.4, although 960 / 200 = 4.8 would do
        // for the height. 640 x 480 is wide enough, so the height decides with 960 / 480 = 2. 1000
        // x 1000 already covers the screen and is not shrunk.
        float scale;
    };
    // The visible area is 640 x 960.
    const Case cases[] = {{100, 200, 6.4f}, {640, 480, 2.0f}, {320, 1920, 2.0f}, {1000, 1000, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Every case needs another "bg.png" under the same name, so each one makes its own asset
        // folder and fills it with all the files the layer loads.
        TestAssets own;
        own.addText("StepTest.csb", kLayout);
        own.addPicture("btn.png", 40, 40);
        own.addPicture("hand.png", 30, 30);
        own.addPicture("bg.png", c.width, c.height);
        HeadlessStage stage(frameOf(320, 480));
        RecordingStep* step = show(stage);
        EXPECT_FLOAT_EQ(step->node("bg")->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(step->node("bg")->getScaleY(), c.scale);
    }
}

TEST_F(BaseStepLayerTest, BigFramesLayTheHDBackgroundOverTheSmallOne)
{
    struct Case {
        float width, height;
        bool hdFileExists;
        // The overlay needs both a big frame, in either orientation, and the "bg_h" file. 1920 x
        // 1080 is not big enough even with the file there.
        bool overlaid;
    };
    const Case cases[] = {
        {2048, 1536, true, true},
        {1536, 2048, true, true},
        {1920, 1080, true, false},
        {2048, 1536, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.hdFileExists ? "" : " without bg_h"));
        TestAssets own;
        own.addText("StepTest.csb", kLayout);
        own.addPicture("btn.png", 40, 40);
        own.addPicture("hand.png", 30, 30);
        own.addPicture("bg.png", 200, 100);
        if (c.hdFileExists)
            own.addPicture("bg_h.png", 400, 200);
        HeadlessStage stage(frameOf(c.width, c.height));
        Node* bg = show(stage)->node("bg");
        // Must be an ASSERT: the code below takes the first child, which does not exist if the
        // overlay was not added.
        ASSERT_EQ(bg->getChildrenCount(), c.overlaid ? 1u : 0u);
        if (!c.overlaid)
            continue;
        auto* overlay = dynamic_cast<stage::Sprite*>(bg->getChildren().front());
        ASSERT_NE(overlay, nullptr);
        // The full path shows that the picture came from this case's folder.
        EXPECT_EQ(overlay->getTexture()->getFilePath(), own.root() + "bg_h.png");
        // 400 x 200 at 0.5 is 200 x 100, exactly the small picture, and (100, 50) is its centre.
        // As a child of "bg" the overlay also follows the scale that makes the background cover
        // the screen.
        EXPECT_FLOAT_EQ(overlay->getScale(), 0.5f);
        EXPECT_EQ(overlay->getPosition(), Vec2(100, 50));
    }
}

TEST_F(BaseStepLayerTest, StopPromptStillsAndHidesTheFinger)
{
    assets.addPicture("bg.png", 640, 960);
    HeadlessStage stage(frameOf(320, 480));
    RecordingStep* step = show(stage);
    Node* finger = step->finger();
    ASSERT_NE(dynamic_cast<stage::Sprite*>(finger), nullptr);  // "hand.png": the layout has no "finger"
    EXPECT_EQ(finger->getParent(), step);
    EXPECT_EQ(finger->getLocalZOrder(), 300);
    EXPECT_FALSE(finger->isVisible());

    // Moves each property away from its resting value first, so the checks after stopPrompt()
    // cannot pass by default. Ten frames at 45 degrees a second turn the finger by about 7.5
    // degrees.
    finger->setVisible(true);
    finger->setOpacity(90);
    finger->runAction(stage::RepeatForever::create(stage::RotateBy::create(1, 45)));
    stage.step(10);
    step->stopPrompt();
    EXPECT_FALSE(finger->isVisible());
    EXPECT_EQ(finger->getOpacity(), 255);
    EXPECT_FLOAT_EQ(finger->getRotation(), 0.0f);
    // An endless action left running would turn the finger away from 0 again on the next frame.
    EXPECT_EQ(finger->getNumberOfRunningActions(), 0u);
}

TEST_F(BaseStepLayerTest, TheLoopingEffectStopsWhenTheLayerIsDestroyed)
{
    assets.addPicture("bg.png", 640, 960);
    HeadlessStage stage(frameOf(320, 480));
    // Has to exist before startLoop(), so that the effect is started on the recording backend.
    RecordedAudio audio;
    RecordingStep* step = show(stage);
    step->startLoop("sound/loop.wav");
    // The id is taken while the effect plays, because the layer that holds it will be gone when
    // the stop is checked.
    const unsigned loop = audio.backend().playingEffects().at(0);
    show(stage);  // replaces the scene; the old layer goes at the end of the frame
    stage.step();
    EXPECT_TRUE(audio.backend().playingEffects().empty());
    const auto& last = audio.backend().records().back();
    EXPECT_EQ(last.kind, stage::AudioCall::StopEffect);
    // Comparing the id shows that the layer stopped its own loop.
    EXPECT_EQ(last.id, loop);
}

}  // namespace
