// The back key: handlers in scene-graph order, topmost first, the first true consuming the press.

#include "KeyBackEvent.h"

#include "support/RunningLayer.h"

#include "scene/Director.h"

#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"
#include "input/EventListenerTouch.h"

#include <gtest/gtest.h>

using stage::Node;

namespace {

// Checks who hears the back key and when a press stops travelling. The fixture puts two sibling
// nodes on a running layer, and listen() gives a node a handler that notes its name and returns a
// preset answer. Tests press the key and read the notes, so both the order and the silence of a
// handler show. The handler registry is a single process-wide object, while the stage is made anew
// for each test.
class KeyBackEventTest : public testing::Test {
protected:
    KeyBackEventTest()
    {
        scene = layerScene.addNode({0, 0}, {0, 0}, {0, 0});
        dialog = layerScene.addNode({0, 0}, {0, 0}, {0, 0});
        // Lifts the dialog above its sibling, so it is the topmost of the two.
        dialog->setLocalZOrder(600);
    }

    // Registers a handler for `node` that writes down its name and answers `answer`.
    void listen(Node* node, const std::string& name, const bool& answer)
    {
        // The name is copied, but the answer is held by reference: a test can change it between
        // presses without registering again. It must therefore be a variable that outlives the
        // handler, never a temporary.
        KeyBackEvent::getInstance()->addBackEvent([this, name, &answer] {
            heard.push_back(name);
            return answer;
        }, node);
    }

    RunningLayer layerScene;
    Node* scene = nullptr;
    Node* dialog = nullptr;
    std::vector<std::string> heard;
    bool sceneAnswer = true;
    bool dialogAnswer = true;
};

TEST_F(KeyBackEventTest, TheTopmostHandlerHearsFirstAndATrueAnswerConsumesThePress)
{
    // Registered bottom first, so the order comes from the scene graph, not from registration.
    listen(scene, "scene", sceneAnswer);
    listen(dialog, "dialog", dialogAnswer);

    layerScene.stage().pressBack();
    EXPECT_EQ(heard, std::vector<std::string>{"dialog"});
    EXPECT_TRUE(KeyBackEvent::onBackFalag);

    heard.clear();
    // The registered handler sees this change, now declines the press, and the scene below gets
    // its turn.
    dialogAnswer = false;
    layerScene.stage().pressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog", "scene"}));

    // Each press starts unhandled.
    heard.clear();
    sceneAnswer = false;
    layerScene.stage().pressBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog", "scene"}));
    EXPECT_FALSE(KeyBackEvent::onBackFalag);
}

TEST_F(KeyBackEventTest, RemovedNodesAndNodesOffStageHearNothing)
{
    listen(scene, "scene", sceneAnswer);
    listen(dialog, "dialog", dialogAnswer);
    auto* touch = stage::EventListenerTouchOneByOne::create();
    layerScene.stage().director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, dialog);

    KeyBackEvent::getInstance()->removeEvent(dialog);
    EXPECT_TRUE(touch->isRegistered());  // only the back handlers go
    layerScene.stage().pressBack();
    EXPECT_EQ(heard, std::vector<std::string>{"scene"});

    heard.clear();
    // The handler is not removed here; leaving the scene graph is enough to silence it.
    scene->removeFromParent();
    layerScene.stage().pressBack();
    EXPECT_TRUE(heard.empty());
}

TEST_F(KeyBackEventTest, OtherKeysAreNotTheBackKey)
{
    listen(scene, "scene", sceneAnswer);
    // Neither event is a back key release: one releases another key, the other is only the
    // downward half of the back key.
    stage::EventKeyboard released(stage::EventKeyboard::KeyCode::KEY_ENTER, false);
    layerScene.stage().director().getEventDispatcher()->dispatchEvent(&released);
    stage::EventKeyboard pressed(stage::EventKeyboard::KeyCode::KEY_BACK, true);
    layerScene.stage().director().getEventDispatcher()->dispatchEvent(&pressed);
    EXPECT_TRUE(heard.empty());
}

TEST(KeyBackEvent, KeepsListeningWhenTheDirectorIsMadeAgain)
{
    // The second round runs on a new stage while the handler registry is still the one from the
    // first.
    for (int run = 0; run < 2; ++run) {
        RunningLayer layerScene;
        int calls = 0;
        // The condition is always true, so the handler counts the press and consumes it.
        KeyBackEvent::getInstance()->addBackEvent([&] { return ++calls > 0; }, layerScene.layer());
        layerScene.stage().pressBack();
        EXPECT_EQ(calls, 1) << "run " << run;
    }
}

}  // namespace
