// The layout holder on the frame clock, with a real layout read from JSON: buttons silent during
// the entering transition, the press squash (tag 521) and the click sound, the timeline's
// last-frame callbacks, node sounds, picture changes and re-layout to the screen.

#include "StudioLayer.h"

#include "support/RecordedAudio.h"
#include "support/TestAssets.h"

#include "DynObject.h"
#include "layout/ActionTimeline.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"
#include "scene/TransitionFade.h"
#include "scene/TransitionPageTurn.h"
#include "testkit/HeadlessStage.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using stage::Node;
using stage::Scene;
using stage::Vec2;
using stage::testkit::HeadlessStage;
using stage::testkit::StageOptions;

namespace {

// Runs StudioLayer from a JSON layout and sends it touches and frames, then reads back node state,
// recorded sounds and the names of released widgets. Most tests go through the fixture's show(),
// which puts a layer on a running scene and clears the audio records, so that what follows comes
// from the test alone. Expected values are tied to this layout's numbers: node positions, picture
// sizes and the two 30-frame animations at 60 fps, where one stage step is one frame. The last
// test builds its own taller stage to compare fitting to the screen with keeping the authored
// size.
constexpr const char* kLayout = R"({
  "version": 1,
  "sheets": ["sheet.json"],
  "root": {"type": "Node", "name": "root", "size": [640, 960], "children": [
    {"type": "Button", "name": "btn_play", "normal": "btn.png", "position": [320, 480]},
    {"type": "Button", "name": "btn_sound", "normal": "btn.png", "position": [100, 480],
     "children": [{"name": "Audio", "audio": {"file": "sound/own.wav"}}]},
    {"type": "CheckBox", "name": "cb_toggle", "background": "btn.png", "cross": "btn.png", "position": [540, 480]},
    {"type": "ImageView", "name": "img_tap", "picture": "btn.png", "touchEnabled": true, "position": [320, 200]},
    {"type": "Sprite", "name": "spr_pic", "picture": "small.png", "position": [100, 800]},
    {"type": "ImageView", "name": "img_pic", "picture": "small.png", "position": [320, 800]},
    {"type": "Button", "name": "btn_pic", "normal": "small.png", "position": [540, 800]},
    {"name": "holder", "position": [100, 100], "scale": 2, "children": [{"name": "inner", "position": [10, 20]}]},
    {"name": "noise", "children": [{"name": "Audio", "audio": {"file": "sound/noise.wav"}}]},
    {"name": "mute"}
  ]},
  "timeline": {"fps": 60, "duration": 60,
    "animations": [{"name": "a", "start": 0, "end": 30}, {"name": "b", "start": 30, "end": 60}],
    "tracks": [{"node": "holder", "property": "rotation", "keyframes": [{"frame": 0, "value": 0}, {"frame": 60, "value": 60}]}]}
})";

// The root is pinned to the top edge of the screen.
constexpr const char* kEdgeLayout = R"({
  "version": 1,
  "root": {"type": "Node", "name": "root", "size": [640, 960], "children": [
    {"name": "top_bar", "size": [640, 100], "position": [0, 860], "edge": {"top": true}}
  ]}
})";

// The frame has the same proportions as the 640 x 960 layout, so positions scale evenly and
// nothing is re-laid to other edges.
StageOptions plainFrame()
{
    StageOptions options;
    options.frame = {320, 480};  // half the design: fewer pixels to draw
    return options;
}

class StudioLayerTest : public testing::Test {
protected:
    StudioLayerTest()
    {
        // The three pictures differ in size, so a content size alone tells which one a node shows.
        assets.addPicture("btn.png", 40, 40);
        assets.addPicture("small.png", 20, 10);
        assets.addPicture("big.png", 30, 40);
        assets.addPicture("sheet.png", 64, 64);
        // star.png exists just as a 16 x 24 region of sheet.png, not as a file of its own, which
        // lets a test tell a frame lookup from a file lookup.
        assets.addText("sheet.json", R"({"texture": "sheet.png", "frames": {"star.png": {"x": 0, "y": 0, "w": 16, "h": 24}}})");
        assets.addSound("sound/own.wav", 0.2);
        assets.addSound("sound/noise.wav", 0.2);
        // The layout is JSON text although its name ends in .csb; the layers are created by this
        // name, so it has to be registered before them.
        assets.addText("StudioLayerTest.csb", kLayout);
    }

    // A running scene with `layer` on it, entered and appeared; releases are written down.
    StudioLayer* show(StudioLayer* layer)
    {
        // The callback writes to the fixture's list, so the order of names in it is the order of
        // the releases.
        layer->touchEndCallback = [this](stage::ui::Widget* widget) { released.push_back(widget->getName()); };
        Scene* scene = Scene::create();
        scene->addChild(layer);
        stage.run(scene);
        stage.step();
        audio.backend().clear();
        return layer;
    }

    // Keeps the play order and leaves out the other kinds of record, such as volume changes, so
    // tests can compare plain lists of paths.
    std::vector<std::string> effectsPlayed()
    {
        std::vector<std::string> paths;
        for (const auto& record : audio.backend().records())
            if (record.kind == stage::AudioCall::PlayEffect)
                paths.push_back(record.path);
        return paths;
    }

    TestAssets assets;
    HeadlessStage stage{plainFrame()};
    RecordedAudio audio;
    std::vector<std::string> released;
};

// The engine holds touches back during a transition as well; the next test shows the layer's own
// gate on an appeared layer.
TEST_F(StudioLayerTest, ButtonsAreSilentDuringTheEnteringTransitionAndLiveAfterIt)
{
    // Factories rather than ready transitions, because each one needs the new scene that the loop
    // creates for it.
    const std::vector<std::function<Scene*(Scene*)>> transitions = {
        [](Scene* in) { return stage::TransitionFade::create(1.0f, in); },
        [](Scene* in) { return stage::TransitionPageTurn::create(1.0f, in, false); },
    };
    for (size_t i = 0; i < transitions.size(); ++i) {
        SCOPED_TRACE(i);
        // Gives the transition a running scene to leave; the layer under test is the second one,
        // made below.
        show(StudioLayer::create("StudioLayerTest.csb"));
        StudioLayer* layer = StudioLayer::create("StudioLayerTest.csb");
        layer->touchEndCallback = [this](stage::ui::Widget* widget) { released.push_back(widget->getName()); };
        Scene* scene = Scene::create();
        scene->addChild(layer);
        stage.run(transitions[i](scene));
        // 20 frames are a third of a second, well inside the 1 s transition.
        stage.step(20);
        audio.backend().clear();
        released.clear();

        ASSERT_TRUE(layer->isRunning());
        // The layer is running already but still marks itself as changing, and that mark is the
        // gate the test looks at.
        EXPECT_TRUE(layer->getIsChange());
        Node* button = layer->getNodeByName("btn_play");
        stage.touchDown(0, "btn_play");
        stage.step(3);
        // The squash starts on the press, so a press that got through would show here as a tagged
        // action and a changed y scale.
        EXPECT_EQ(button->getActionByTag(StudioLayer::kClickActionTag), nullptr);
        EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
        stage.touchUp(0, "btn_play");
        EXPECT_TRUE(released.empty());
        EXPECT_TRUE(effectsPlayed().empty());

        // Together with the frames already stepped this exceeds the 1 s transition, so the same
        // button must now answer.
        stage.advance(1.0);
        EXPECT_FALSE(layer->getIsChange());
        stage.tap("btn_play");
        EXPECT_EQ(released, std::vector<std::string>{"btn_play"});
        released.clear();
    }
}

TEST_F(StudioLayerTest, SetIsChangeSilencesTheButtonsOfAnAppearedLayer)
{
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    // No transition runs here, so the engine lets the touch through and just the layer's flag can
    // stop it.
    layer->setIsChange(true);
    stage.tap("btn_play");
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(layer->getNodeByName("btn_play")->getActionByTag(StudioLayer::kClickActionTag), nullptr);

    layer->setIsChange(false);
    stage.tap("btn_play");
    EXPECT_EQ(released, std::vector<std::string>{"btn_play"});
}

TEST_F(StudioLayerTest, PressesSquashButtonsAndCheckBoxesAndReleasesPlayTheirSound)
{
    // What one widget is expected to do: whether a press starts the squash, and which sounds its
    // release plays. An empty list means silence.
    struct Case {
        const char* widget;
        bool squashes;
        std::vector<std::string> sounds;
    };
    // A button without an Audio child plays the general sound, and one with such a child plays
    // that file instead. The check box squashes without a sound and the image view does neither,
    // yet all four report their release.
    const Case cases[] = {
        {"btn_play", true, {StudioLayer::generalBtnSound}},
        {"btn_sound", true, {"sound/own.wav"}},
        {"cb_toggle", true, {}},
        {"img_tap", false, {}},
    };
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        // The widgets share one layer, so the previous case's release and sounds must go before
        // the next press.
        released.clear();
        audio.backend().clear();
        Node* widget = layer->getNodeByName(c.widget);

        stage.touchDown(0, c.widget);
        // Compares presence with the expectation in both directions: a missing squash fails, and
        // so does an unwanted one.
        EXPECT_EQ(widget->getActionByTag(StudioLayer::kClickActionTag) != nullptr, c.squashes);
        stage.step(9);  // 0.15 s: near the end of the first squash, x untouched
        if (c.squashes) {
            EXPECT_FLOAT_EQ(widget->getScaleX(), 1.0f);
            EXPECT_NEAR(widget->getScaleY(), 0.8f, 0.02f);
        }
        stage.step(8);  // 0.283 s: near the end of the second, x squashed and y back
        if (c.squashes) {
            EXPECT_NEAR(widget->getScaleX(), 0.8f, 0.02f);
            EXPECT_NEAR(widget->getScaleY(), 1.0f, 0.02f);
        }
        // Still held after 17 frames: both the callback and the sound belong to the release, not
        // to the press.
        EXPECT_TRUE(released.empty());
        EXPECT_TRUE(effectsPlayed().empty());

        stage.touchUp(0, c.widget);
        EXPECT_EQ(released, std::vector<std::string>{c.widget});
        EXPECT_EQ(effectsPlayed(), c.sounds);
        // A silent case may leave no records at all, and back() on an empty vector is undefined.
        if (!c.sounds.empty()) {
            EXPECT_FLOAT_EQ(audio.backend().records().back().gain, 1.0f);
        }

        // 17 frames (0.283 s) plus 0.5 s give 0.783 s, past the end of the squash, so the action
        // is gone and both scales are back at 1 although the release came in the middle of it.
        stage.advance(0.5);  // the squash lasts 0.696 s in all
        EXPECT_EQ(widget->getActionByTag(StudioLayer::kClickActionTag), nullptr);
        EXPECT_FLOAT_EQ(widget->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(widget->getScaleY(), 1.0f);
    }
}

TEST_F(StudioLayerTest, ClickActionOtherThanSquashPressesWithoutAnimation)
{
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    // Turns off the press animation alone; the release is still reported below.
    layer->setClickAction(0);
    stage.touchDown(0, "btn_play");
    stage.step(5);
    EXPECT_EQ(layer->getNodeByName("btn_play")->getActionByTag(StudioLayer::kClickActionTag), nullptr);
    EXPECT_FLOAT_EQ(layer->getNodeByName("btn_play")->getScaleY(), 1.0f);
    stage.touchUp(0, "btn_play");
    EXPECT_EQ(released, std::vector<std::string>{"btn_play"});
}

TEST_F(StudioLayerTest, PlayActionCallsBackOnceAtTheLastFrameAndMayChainAnotherAnimation)
{
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    std::vector<std::string> calls;
    // The callback starts "b" from inside the end of "a", so playAction must accept a new
    // animation and a new callback while it is calling the old one.
    layer->playAction("a", [&] {
        calls.push_back("a@" + std::to_string(layer->getAction()->getCurrentFrame()));
        layer->playAction("b", [&] { calls.push_back("b@" + std::to_string(layer->getAction()->getCurrentFrame())); });
    });
    // "a" spans frames 0 to 30: after 29 steps it is one frame short, and the 30th step brings the
    // call.
    stage.step(29);
    EXPECT_TRUE(calls.empty());
    stage.step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a@30"});
    stage.step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@30", "b@60"}));
    // The rotation track runs from 0 to 60 over frames 0 to 60, so 60 degrees confirms that the
    // timeline really reached the last frame of "b".
    EXPECT_FLOAT_EQ(layer->getNodeByName("holder")->getRotation(), 60.0f);
    // A further second without a new play must not repeat either call.
    stage.step(60);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(StudioLayerTest, ALoopCallsBackOnceAndAPlayWithoutCallbackKeepsTheWaitingOne)
{
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    int looped = 0;
    layer->playAction("a", [&] { ++looped; }, true);
    // 100 frames hold three full passes of the 30-frame animation, yet the callback is spent on
    // the first.
    stage.step(100);
    EXPECT_EQ(looped, 1);
    EXPECT_TRUE(layer->getAction()->isPlaying());

    int waited = 0;
    layer->playAction("a", [&] { ++waited; });
    stage.step(10);
    // Started 10 frames into "a" and without a callback of its own: the one given with "a" stays
    // and now waits for the end of "b".
    layer->playAction("b");
    // "a" would have ended 20 frames from here, so a zero count after 29 shows that its end no
    // longer counts.
    stage.step(29);
    EXPECT_EQ(waited, 0);
    stage.step(1);  // the end of "b"
    EXPECT_EQ(waited, 1);
    // The callback is emptied once it has been called, which is what keeps it from firing a second
    // time.
    EXPECT_FALSE(layer->actionEndCallback);
}

TEST_F(StudioLayerTest, NodeSoundsComeFromTheAudioChildAndMissingPartsGiveMinusOne)
{
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    const int id = layer->playNodeSound("noise");
    EXPECT_GT(id, 0);
    // Fatal on failure, since the next line reads the last record.
    ASSERT_EQ(effectsPlayed(), std::vector<std::string>{"sound/noise.wav"});
    // The backend's ids are unsigned while the layer returns an int, which leaves room for -1 as
    // "no sound".
    EXPECT_EQ(audio.backend().records().back().id, static_cast<unsigned>(id));

    // "mute" exists but has no Audio child, and "nowhere" is not in the tree; both give -1 and
    // start nothing.
    EXPECT_EQ(layer->playNodeSound("mute"), -1);
    EXPECT_EQ(layer->playNodeSound("nowhere"), -1);
    EXPECT_EQ(effectsPlayed().size(), 1u);
}

TEST_F(StudioLayerTest, ChangeNodeTakesFilesFramesSpritesAndTexturesForEveryKindOfNode)
{
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    // The picture each node shows: content size and the file of its texture.
    auto shown = [&](const std::string& name) -> std::pair<stage::Size, std::string> {
        Node* node = layer->getNodeByName(name);
        // A sprite is its own picture, while an image view and a button draw through an inner
        // renderer, taken below. Another kind of node would leave this null, so the helper suits
        // just the three picture nodes.
        stage::Sprite* picture = dynamic_cast<stage::Sprite*>(node);
        if (auto* image = dynamic_cast<stage::ui::ImageView*>(node))
            picture = image->getRenderer();
        if (auto* button = dynamic_cast<stage::ui::Button*>(node))
            picture = button->getRendererNormal();
        // The size is the node's own and not the renderer's, so a widget that swaps its texture
        // without resizing fails the comparison.
        return {node->getContentSize(), picture->getTexture()->getFilePath()};
    };
    const std::string bigFile = assets.root() + "big.png";
    const std::string sheetFile = assets.root() + "sheet.png";

    for (const char* name : {"spr_pic", "img_pic", "btn_pic"}) {
        SCOPED_TRACE(name);
        layer->changeNode(name, "big.png");
        EXPECT_EQ(shown(name), std::make_pair(stage::Size(30, 40), bigFile));
        // Back to the small picture between the variants; otherwise the next check would pass on
        // what the previous one left.
        layer->changeNode(name, "small.png");
        layer->changeNode(name, stage::Sprite::create("big.png"));
        EXPECT_EQ(shown(name), std::make_pair(stage::Size(30, 40), bigFile));
        layer->changeNode(name, "small.png");
        layer->changeNode(name, stage::Director::getInstance()->getTextureCache()->addImage("big.png"));
        EXPECT_EQ(shown(name), std::make_pair(stage::Size(30, 40), bigFile));
        // An unknown name must keep the current picture rather than blank the node.
        layer->changeNode(name, "nothing.png");  // neither a file nor a frame
        EXPECT_EQ(shown(name), std::make_pair(stage::Size(30, 40), bigFile));
    }
    // A frame name: sprites and image views show the frame; buttons take the sheet's file.
    layer->changeNode("spr_pic", "star.png");
    // 16 x 24 is the frame's size; the whole 64 x 64 sheet would mean that the region was lost.
    EXPECT_EQ(shown("spr_pic"), std::make_pair(stage::Size(16, 24), sheetFile));
    layer->changeNode("img_pic", stage::SpriteFrameCache::getInstance()->getSpriteFrameByName("star.png"));
    EXPECT_EQ(shown("img_pic"), std::make_pair(stage::Size(16, 24), sheetFile));
    layer->changeNode("btn_pic", "star.png");
    EXPECT_EQ(shown("btn_pic").second, sheetFile);
    // A button's pressed look has to change along with its normal one, or a press would bring the
    // old picture back.
    EXPECT_EQ(dynamic_cast<stage::ui::Button*>(layer->getNodeByName("btn_pic"))->getRendererClicked()->getTexture()->getFilePath(),
              sheetFile);
}

TEST_F(StudioLayerTest, NodesAreFoundAnywhereInTheTreeWithTheirWorldPosition)
{
    StudioLayer* layer = show(StudioLayer::create("StudioLayerTest.csb"));
    EXPECT_EQ(layer->getNodeByName("root"), layer->getRootNode());
    ASSERT_NE(layer->getNodeByName("inner"), nullptr);
    // 100 + 2 * 10 = 120 and 100 + 2 * 20 = 140: the holder's scale applies to the child's offset.
    EXPECT_EQ(layer->getPosinWord("inner"), Vec2(120, 140));  // holder at (100, 100), scale 2
    // An unknown name gives the origin, the same answer as for a node that lies there;
    // getNodeByName tells the two apart.
    EXPECT_EQ(layer->getPosinWord("nowhere"), Vec2(0, 0));
    EXPECT_EQ(layer->getNodeByName("nowhere"), nullptr);
}

TEST_F(StudioLayerTest, AMissingLayoutLeavesAnEmptyLayerThatDoesNothing)
{
    // create() still returns a layer when the file is absent, so callers have to test
    // getRootNode() and not the layer itself.
    StudioLayer* layer = show(StudioLayer::create("Missing.csb"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRootNode(), nullptr);
    EXPECT_EQ(layer->getAction(), nullptr);
    bool called = false;
    // With no timeline the callback is dropped, not called at once, so code that waits for it
    // would wait for good.
    layer->playAction("a", [&] { called = true; });
    stage.step(60);
    EXPECT_FALSE(called);
    EXPECT_EQ(layer->playNodeSound("noise"), -1);
}

TEST_F(StudioLayerTest, TheRegistryMakesAnEmptyStudioLayerByName)
{
    // The registry knows the class by name but gets no layout file, hence the null root.
    DynObject* object = DynObject::createDynObject("StudioLayer");
    auto* layer = dynamic_cast<StudioLayer*>(object);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getClassInfo()->getClassName(), "StudioLayer");
    EXPECT_EQ(layer->getRootNode(), nullptr);
}

TEST(StudioLayerFit, CreateFitsTheLayoutToTheScreenAndCreateNoLayoutKeepsItAsAuthored)
{
    // A plain TEST, because the fixture would bring up its own half-size stage.
    TestAssets assets;
    assets.addText("Edge.csb", kEdgeLayout);
    StageOptions tall;
    tall.frame = {640, 1136};
    tall.widenToFrame = true;  // visible 640 x 1136
    // The variable does not hide the namespace: C++ skips variables when it looks up a name before
    // "::", so stage::Size below still works.
    HeadlessStage stage(tall);

    StudioLayer* fitted = StudioLayer::create("Edge.csb");
    EXPECT_EQ(fitted->getRootNode()->getContentSize(), stage::Size(640, 1136));
    // The bar is 100 high and touches the top as authored (860 + 100 = 960), so on a height of
    // 1136 it moves to 1136 - 100 = 1036.
    EXPECT_FLOAT_EQ(fitted->getNodeByName("top_bar")->getPositionY(), 1036.0f);

    StudioLayer* authored = StudioLayer::createNoLayout("Edge.csb");
    EXPECT_EQ(authored->getContentSize(), stage::Size(640, 960));
    EXPECT_EQ(authored->getRootNode()->getContentSize(), stage::Size(640, 960));
    EXPECT_FLOAT_EQ(authored->getNodeByName("top_bar")->getPositionY(), 860.0f);
    EXPECT_EQ(authored->getChildrenCount(), 1u);  // the first tree was replaced
}

}  // namespace
