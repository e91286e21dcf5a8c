// The back key and the game's own events.

#include "InputFixture.h"

#include "input/EventCustom.h"
#include "input/EventKeyboard.h"
#include "input/EventListenerCustom.h"
#include "input/EventListenerKeyboard.h"

namespace stage::testing {
namespace {

using KeyCode = EventKeyboard::KeyCode;
using KeyboardAndCustomTest = InputFixture;

// Sends key events and named custom events through the director's dispatcher and compares what the
// callbacks recorded with an exact expected sequence. Listeners are attached to a scene node or
// given a fixed priority, and the expected logs pin down how those two kinds are ordered. Each
// test registers its listeners before dispatching. Many callbacks capture locals of the test body
// by reference, so nothing may be dispatched to them after that body returns; teardown destroys
// the director without sending further events.
TEST_F(KeyboardAndCustomTest, EscapeIsHeardAsTheReleasedBackKey)
{
    // Both names must share one value, because the callbacks below compare with KEY_BACK while the
    // events carry KEY_ESCAPE.
    static_assert(KeyCode::KEY_ESCAPE == KeyCode::KEY_BACK);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode key, Event*) { heard.push_back(key == KeyCode::KEY_BACK ? "back pressed" : "other pressed"); };
    listener->onKeyReleased = [&](KeyCode key, Event*) { heard.push_back(key == KeyCode::KEY_BACK ? "back released" : "other released"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, addNode(root, "layer"));

    // The flag picks the callback: true reaches onKeyPressed, false onKeyReleased. Space is
    // released without ever being pressed and is still heard, so releases need no matching press.
    EventKeyboard down(KeyCode::KEY_ESCAPE, true), up(KeyCode::KEY_ESCAPE, false), space(KeyCode::KEY_SPACE, false);
    dispatcher()->dispatchEvent(&down);
    dispatcher()->dispatchEvent(&up);
    dispatcher()->dispatchEvent(&space);

    EXPECT_EQ(heard, (Log{"back pressed", "back released", "other released"}));
}

TEST_F(KeyboardAndCustomTest, KeysFollowThePriorityOrderAndStopWhenAsked)
{
    auto keyListener = [&](const std::string& name, bool stop) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this, name, stop](KeyCode, Event* event) {
            heard.push_back(name);
            if (stop)
                event->stopPropagation();
        };
        return listener;
    };
    // Added first but expected last: fixed priority 1 comes after the scene-graph listeners.
    // "bottom" stops the event before its turn, so "after" never logs.
    dispatcher()->addEventListenerWithFixedPriority(keyListener("after", false), 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("bottom", true), addNode(root, "bottom"));
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener("top", false), addNode(root, "top"));

    EventKeyboard back(KeyCode::KEY_BACK, false);
    dispatcher()->dispatchEvent(&back);

    EXPECT_EQ(heard, (Log{"top", "bottom"}));
}

TEST_F(KeyboardAndCustomTest, CustomEventsReachListenersOfTheirNameWithTheUserData)
{
    int payload = 42;
    std::vector<void*> data;
    dispatcher()->addCustomEventListener("ComponentTouchBegan", [&](EventCustom* event) {
        EXPECT_EQ(event->getEventName(), "ComponentTouchBegan");
        data.push_back(event->getUserData());
    });
    auto* second = EventListenerCustom::create("ComponentTouchBegan", [&](EventCustom* event) { data.push_back(event->getUserData()); });
    dispatcher()->addEventListenerWithSceneGraphPriority(second, addNode(root, "owner"));
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { heard.push_back("other"); });

    // Two listeners hear two events, which makes four entries: the address of payload twice, then
    // nullptr twice because the second event is built without user data.
    dispatcher()->dispatchCustomEvent("ComponentTouchBegan", &payload);
    EventCustom event("ComponentTouchBegan");
    dispatcher()->dispatchEvent(&event);

    // The node's listener first (scene graph), then the fixed one added by name.
    EXPECT_EQ(data, (std::vector<void*>{&payload, &payload, nullptr, nullptr}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(KeyboardAndCustomTest, CustomListenersAreRemovedByName)
{
    dispatcher()->addCustomEventListener("a", [&](EventCustom*) { heard.push_back("a"); });
    dispatcher()->addCustomEventListener("a", [&](EventCustom*) { heard.push_back("a again"); });
    dispatcher()->addCustomEventListener("b", [&](EventCustom*) { heard.push_back("b"); });

    dispatcher()->removeCustomEventListeners("a");
    dispatcher()->dispatchCustomEvent("a");
    dispatcher()->dispatchCustomEvent("b");

    EXPECT_EQ(heard, (Log{"b"}));
}

TEST_F(KeyboardAndCustomTest, CustomListenerRemovedByItsOwnCallbackIsNotCalledAgain)
{
    EventListenerCustom* once = nullptr;
    // The lambda must capture once by reference. It is still null while the listener is being
    // created and gets its value before the first dispatch; a copy would stay null.
    once = dispatcher()->addCustomEventListener("tick", [&](EventCustom*) {
        heard.push_back("once");
        dispatcher()->removeEventListener(once);
    });
    dispatcher()->addCustomEventListener("tick", [&](EventCustom*) { heard.push_back("always"); });

    // The first dispatch logs "once" and "always", so removing a listener from inside its own
    // callback must not make the next one miss its turn. The second logs "always" alone.
    dispatcher()->dispatchCustomEvent("tick");
    dispatcher()->dispatchCustomEvent("tick");

    EXPECT_EQ(heard, (Log{"once", "always", "always"}));
}

}  // namespace
}  // namespace stage::testing
