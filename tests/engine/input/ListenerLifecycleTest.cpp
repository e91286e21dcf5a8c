// Listeners over their life: paused with their node, added and removed while events are out,
// removed by node, and the dispatcher switched off.

#include "InputFixture.h"

#include "input/EventListenerCustom.h"

namespace stage::testing {
namespace {

using ListenerLifecycleTest = InputFixture;

// Checks when a listener may hear events as its node enters, leaves or dies, as it is paused,
// disabled, removed or cloned, and as the dispatcher itself is switched off. Most tests send
// touches at (10,10), inside the default node area, and compare the shared heard log, where a
// missing entry matters as much as a present one. Several change the set of listeners from inside
// a callback, so the dispatcher has to cope with its lists changing while it walks them.
TEST_F(ListenerLifecycleTest, ListenersOfNodesThatAreNotRunningArePaused)
{
    // Held by a RefPtr because the node has no parent at first and loses it again later; without
    // this reference it could be destroyed on removal.
    RefPtr<Node> offstage = Node::create();
    offstage->setName("offstage");
    offstage->setContentSize({100, 100});
    auto* listener = listenOneByOne(offstage, false);
    EXPECT_TRUE(listener->isPaused());
    // Three touches with different ids are sent, one per state: before entering, while running and
    // after leaving. Only the middle one may appear in the log.
    send(Code::BEGAN, fingerAt({10, 10}, 0));

    root->addChild(offstage);  // enters the running scene
    EXPECT_FALSE(listener->isPaused());
    send(Code::BEGAN, fingerAt({10, 10}, 1));

    offstage->removeFromParentAndCleanup(false);  // exits, stays alive
    EXPECT_TRUE(listener->isPaused());
    send(Code::BEGAN, fingerAt({10, 10}, 2));

    EXPECT_EQ(heard, (Log{"offstage began"}));
}

TEST_F(ListenerLifecycleTest, PauseAndResumeReachTheSubtreeOnlyWhenRecursive)
{
    Node* parent = addNode(root, "parent");
    Node* child = addNode(parent, "child");
    auto* parentListener = listenOneByOne(parent, false);
    auto* childListener = listenOneByOne(child, false);

    // Without the second argument only the node's own listeners pause. The recursive call that
    // follows meets a parent that is already paused and still has to reach the child.
    dispatcher()->pauseEventListenersForTarget(parent);
    EXPECT_TRUE(parentListener->isPaused());
    EXPECT_FALSE(childListener->isPaused());
    dispatcher()->pauseEventListenersForTarget(parent, true);
    EXPECT_TRUE(childListener->isPaused());
    dispatcher()->resumeEventListenersForTarget(parent, true);
    EXPECT_FALSE(parentListener->isPaused());
    EXPECT_FALSE(childListener->isPaused());
}

TEST_F(ListenerLifecycleTest, RemovingDuringDispatchTakesEffectAtOnce)
{
    Node* a = addNode(root, "a");
    Node* b = addNode(root, "b");
    // Claims everywhere, so only its removal can keep it silent. Node b is added after a at the
    // same z, so the listener on b runs first and can remove this one before its turn.
    auto* below = listenOneByOne(a, false, true);
    auto* self = EventListenerTouchOneByOne::create();
    self->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("self began");
        dispatcher()->removeEventListener(below);
        dispatcher()->removeEventListener(self);
        // The claim is returned after the listener has removed itself, so it must not survive: the
        // ENDED below would otherwise log "self ended".
        return true;
    };
    self->onTouchEnded = [&](Touch*, Event*) { heard.push_back("self ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(self, b);

    Touch* touch = fingerAt({10, 10});
    send(Code::BEGAN, touch);
    send(Code::ENDED, touch);
    send(Code::BEGAN, fingerAt({10, 10}, 1));

    EXPECT_EQ(heard, (Log{"self began"}));
}

TEST_F(ListenerLifecycleTest, RemovingEverythingDuringDispatchIsSafe)
{
    listenOneByOne(addNode(root, "a"), false, true);
    Node* b = addNode(root, "b");
    auto* clearer = EventListenerTouchOneByOne::create();
    clearer->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("clearer began");
        dispatcher()->removeAllEventListeners();
        root->removeAllChildren();  // the listening nodes go too
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(clearer, b);
    // Drops the pool's references to the new nodes. After this, removeAllChildren inside the
    // callback really destroys them in the middle of the dispatch, which is the case under test.
    AutoreleasePool::current().drain();  // nodes owned by their parent alone

    send(Code::BEGAN, fingerAt({10, 10}));
    EXPECT_EQ(heard, (Log{"clearer began"}));
}

TEST_F(ListenerLifecycleTest, AddingDuringDispatchTakesEffectFromTheNextEvent)
{
    Node* a = addNode(root, "a");
    Node* front = addNode(root, "front", 5);
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("adder began");
        // True only on the first touch, when the log holds one entry. On the second touch "front
        // began" comes first and the adder's entry is the third, so no further listener is added.
        if (heard.size() == 1)
            listenOneByOne(front, false, true);  // on top, yet too late for this touch
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, a);

    send(Code::BEGAN, fingerAt({10, 10}, 0));
    send(Code::BEGAN, fingerAt({10, 10}, 1));

    EXPECT_EQ(heard, (Log{"adder began", "front began", "adder began"}));
}

TEST_F(ListenerLifecycleTest, RemovingByTargetReachesTheSubtreeOnlyWhenRecursive)
{
    Node* parent = addNode(root, "parent");
    Node* child = addNode(parent, "child");
    auto* parentListener = listenOneByOne(parent, false);
    auto* childListener = listenOneByOne(child, false);
    // These references keep the listeners alive after the dispatcher lets go of them, so
    // isRegistered can still be asked.
    RefPtr<EventListener> parentKeep(parentListener), childKeep(childListener);

    dispatcher()->removeEventListenersForTarget(parent);
    EXPECT_FALSE(parentListener->isRegistered());
    EXPECT_TRUE(childListener->isRegistered());

    // The parent's first listener is already gone, so a fresh one is needed to show that the
    // recursive call removes both the node's own and the child's.
    auto* again = listenOneByOne(parent, false);
    dispatcher()->removeEventListenersForTarget(parent, true);
    EXPECT_FALSE(again->isRegistered());
    EXPECT_FALSE(childListener->isRegistered());
}

TEST_F(ListenerLifecycleTest, ARegisteredListenerIsNotAddedTwiceButItsCloneIs)
{
    Node* a = addNode(root, "a");
    Node* b = addNode(root, "b");
    auto* listener = listenOneByOne(a, true, true);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, b);  // refused
    EXPECT_EQ(listener->getAssociatedNode(), a);

    // The clone starts out unregistered, so it can be added to b. It carries the swallow flag and
    // the callbacks, including the captured name "a".
    EventListenerTouchOneByOne* copy = listener->clone();
    EXPECT_TRUE(copy->isSwallowTouches());
    dispatcher()->addEventListenerWithSceneGraphPriority(copy, b);
    send(Code::BEGAN, fingerAt({10, 10}));
    // The copy logs under the original's name; b is on top and swallows.
    EXPECT_EQ(heard, (Log{"a began"}));
    EXPECT_EQ(copy->getAssociatedNode(), b);
}

TEST_F(ListenerLifecycleTest, DisabledListenerHearsNothingButKeepsItsPlace)
{
    auto* listener = listenOneByOne(addNode(root, "a"), false, true);
    // Disabling is not removal: the listener is enabled again below without being registered a
    // second time, and hears the next touch.
    listener->setEnabled(false);
    send(Code::BEGAN, fingerAt({10, 10}, 0));
    listener->setEnabled(true);
    send(Code::BEGAN, fingerAt({10, 10}, 1));
    EXPECT_EQ(heard, (Log{"a began"}));
}

TEST_F(ListenerLifecycleTest, DisabledDispatcherDeliversNothing)
{
    listenOneByOne(addNode(root, "a"), false, true);
    dispatcher()->addCustomEventListener("ping", [&](EventCustom*) { heard.push_back("ping"); });
    // Claimed while the dispatcher is on, so there is a claim to clear when the touch ends during
    // the switched-off period.
    Touch* claimed = fingerAt({10, 10}, 0);
    send(Code::BEGAN, claimed);

    dispatcher()->setEnabled(false);
    claimed->moveTo({20, 20});
    send(Code::MOVED, claimed);
    // Though no callback runs, this end has to drop the claim. If it stayed, the MOVED sent after
    // switching back on would log "a moved".
    send(Code::ENDED, claimed);  // ends unheard
    send(Code::BEGAN, fingerAt({10, 10}, 1));
    dispatcher()->dispatchCustomEvent("ping");

    dispatcher()->setEnabled(true);
    send(Code::MOVED, claimed);  // that touch is over; nobody claims it any more
    dispatcher()->dispatchCustomEvent("ping");

    EXPECT_EQ(heard, (Log{"a began", "ping"}));
}

}  // namespace
}  // namespace stage::testing
