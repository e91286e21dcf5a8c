// The component base: creation by class name, subscriptions and dispatch, the enabled flag and
// sub-components, timers that wait while the owner is off stage, and life with an owner.

#include "component/MoveHideShade.h"
#include "component/TouchLineComonent.h"
#include "component/TouchMoveComponent.h"
#include "component/TouchNodeComponent.h"
#include "component/ZqComponent.h"

#include "ComponentEventLog.h"
#include "support/RunningLayer.h"

#include "input/EventListenerTouch.h"
#include "scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using stage::Node;
using stage::RefPtr;

namespace {

// Each class is made in two ways, by name through DynObject and by its own static function. Both
// must give an object of exactly that class.
TEST(ZqComponent, EveryComponentIsMadeByItsClassNameAndCarriesItAsItsName)
{
    RunningLayer scene;
    // The names are lookup keys and must match the class names letter for letter. A new component
    // class needs its own row to be covered here.
    struct Case {
        const char* name;
        DynObject* (*createObject)();
        const std::type_info& type;
    } cases[] = {
        {"ZqComponent", &ZqComponent::createObject, typeid(ZqComponent)},
        {"TouchComponent", &TouchComponent::createObject, typeid(TouchComponent)},
        {"TouchNodeComponent", &TouchNodeComponent::createObject, typeid(TouchNodeComponent)},
        {"TouchLineComonent", &TouchLineComonent::createObject, typeid(TouchLineComonent)},
        {"TouchMoveComponent", &TouchMoveComponent::createObject, typeid(TouchMoveComponent)},
        {"MoveHideShade", &MoveHideShade::createObject, typeid(MoveHideShade)},
    };
    for (const Case& c : cases) {
        for (DynObject* object : {DynObject::createDynObject(c.name), c.createObject()}) {
            auto* component = dynamic_cast<ZqComponent*>(object);
            // Stops before the next line, where typeid on a null pointer would throw.
            ASSERT_NE(component, nullptr) << c.name;
            // The cast above would also accept a derived or base component. Comparing the dynamic
            // type catches a factory that makes the wrong class.
            EXPECT_EQ(typeid(*component), c.type) << c.name;
            EXPECT_EQ(component->getName(), c.name);
            EXPECT_EQ(component->getClassInfo()->getClassName(), c.name);
        }
        // Found again on its owner under the class name.
        Node* owner = scene.addNode({10, 10}, {0, 0}, {0, 0});
        // A new object is made for the owner; the two from the inner loop were not attached to
        // anything.
        auto* component = dynamic_cast<ZqComponent*>(DynObject::createDynObject(c.name));
        ASSERT_TRUE(owner->addComponent(component));
        EXPECT_EQ(owner->getComponent(c.name), component);
    }
}

// A component on a running node, with a log of the calls its listeners get.
class Subscriptions : public ::testing::Test {
protected:
    // The component sits on a node that is on stage from the start, so the tests can dispatch at
    // once. The node holds it, the scene holds the node.
    Subscriptions()
    {
        component = ZqComponent::create();
        scene.addNode({10, 10}, {0, 0}, {0, 0})->addComponent(component);
    }
    // Makes a callback that writes its label into the shared list. The label is captured by value
    // because the argument may be a temporary. The callback also checks the sender, so it fits
    // listeners of the fixture's own component and no other.
    OperateListner::CallBack logging(const std::string& who)
    {
        return [this, who](ZqComponent* from, OperateListner*) {
            EXPECT_EQ(from, component);
            calls.push_back(who);
        };
    }

    RunningLayer scene;
    // A plain pointer that is good as long as the owner keeps the component.
    ZqComponent* component;
    // One list for all listeners, so it shows their order as well as their number.
    std::vector<std::string> calls;
};

// Listeners can be added as key and callback or as a ready OperateListner; both kinds share one
// order. The second form leaves a pointer with which the listener can be disabled later.
TEST_F(Subscriptions, ListenersOfTheKeyAreCalledInSubscriptionOrderAndDisabledOnesAreSkipped)
{
    component->addListners("tap", logging("first"));
    OperateListner* second = OperateListner::create("tap", logging("second"));
    component->addListners(second);
    component->addListners("other", logging("other"));
    component->addListners("tap", logging("third"));

    component->dispatcherEvent("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    calls.clear();
    // Disabling skips the listener without removing it, and the other two keep their order.
    second->setEnable(false);
    component->dispatcherEvent("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

// The changer is subscribed ahead of the listener it removes. That one is still called in the
// running dispatch, and the one added during it has to wait for the next.
TEST_F(Subscriptions, ListenersAddedOrRemovedDuringADispatchCountFromTheNextOne)
{
    OperateListner* removed = OperateListner::create("tap", logging("removed"));
    bool changed = false;
    component->addListners("tap", [&](ZqComponent* from, OperateListner*) {
        calls.push_back("changer");
        // std::exchange returns the old value, false at the first call and true from then on.
        // Without this the second dispatch would add another listener.
        if (std::exchange(changed, true))
            return;
        from->removeListner(removed);
        from->addListners("tap", logging("added"));
    });
    component->addListners(removed);

    component->dispatcherEvent("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"changer", "removed"}));
    calls.clear();
    component->dispatcherEvent("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"changer", "added"}));
}

// Removal works by listener or by key, and the flag chooses between the first match and all
// matches. Each step below starts from what the one before has left.
TEST_F(Subscriptions, RemovingTakesTheFirstMatchOrEveryMatch)
{
    OperateListner* twice = OperateListner::create("tap", logging("twice"));
    component->addListners(twice);
    // The same listener may be subscribed twice and would then be called twice per dispatch.
    component->addListners(twice);
    component->addListners("tap", logging("a"));
    component->addListners("tap", logging("b"));
    component->addListners("drop", logging("drop"));
    // Clears, dispatches both keys and returns a copy of the calls. "drop" comes last in each
    // result and shows that removals under "tap" leave other keys alone.
    auto dispatchBoth = [&] {
        calls.clear();
        component->dispatcherEvent("tap");
        component->dispatcherEvent("drop");
        return calls;
    };

    component->removeListner(twice, false);
    EXPECT_EQ(dispatchBoth(), (std::vector<std::string>{"twice", "a", "b", "drop"}));
    component->addListners(twice);
    // The listener stands at both ends of the list by now, as twice, a, b, twice, and both entries
    // go.
    component->removeListner(twice, true);
    EXPECT_EQ(dispatchBoth(), (std::vector<std::string>{"a", "b", "drop"}));
    // By key the oldest subscription goes first: a leaves, b stays.
    component->removeListner("tap", false);
    EXPECT_EQ(dispatchBoth(), (std::vector<std::string>{"b", "drop"}));
    component->addListners("tap", logging("c"));
    component->removeListner("tap", true);
    EXPECT_EQ(dispatchBoth(), (std::vector<std::string>{"drop"}));
}

// Both listeners get 7. The first replaces its value with -1 before the second runs, so a shared
// value would fail the second one's check.
TEST_F(Subscriptions, EachListenerGetsItsOwnCopyOfTheDataAndKeepsIt)
{
    std::vector<OperateListner*> listeners;
    for (int i = 0; i < 2; ++i) {
        listeners.push_back(OperateListner::create("drop", [](ZqComponent*, OperateListner* self) {
            // Changing one listener's copy must not reach the next one.
            EXPECT_EQ(*self->getData().get<int>(), 7);
            self->setData(DynAny(-1));
        }));
        component->addListners(listeners.back());
    }
    component->dispatcherEventWithData("drop", 7);
    // No listener has this key, so the stored data must stay as it is.
    component->dispatcherEventWithData("other", stage::Vec2(1, 2));
    for (OperateListner* listener : listeners) {
        EXPECT_EQ(*listener->getData().get<int>(), -1);
        // Asking for a type other than the stored one gives null, not a converted value.
        EXPECT_EQ(listener->getData().get<float>(), nullptr);
    }

    DynAny point(stage::Vec2(3, 4));
    DynAny copy = point;
    // Assigning a value of another type to the original must not reach the copy, which still holds
    // (3, 4).
    point = DynAny(2.5f);
    EXPECT_EQ(*copy.get<stage::Vec2>(), stage::Vec2(3, 4));
    EXPECT_EQ(*point.get<float>(), 2.5f);
    EXPECT_TRUE(DynAny().empty());
}

// The enabled flag runs down from a component to its sub-component and on to that one's touch
// listener, in both directions of the switch.
TEST_F(Subscriptions, ADisabledComponentDispatchesNothingAndPassesTheFlagToItsSubComponents)
{
    ZqComponent* sub = TouchNodeComponent::create();
    component->addComponent(sub);
    EXPECT_EQ(component->getComponent("TouchNodeComponent"), sub);
    EXPECT_EQ(component->getOwner()->getComponent("TouchNodeComponent"), sub);  // went to the owner too
    // Uses its own callback because logging() expects the fixture's component as the sender.
    sub->addListners("tap", [&](ZqComponent* from, OperateListner*) {
        EXPECT_EQ(from, sub);
        calls.push_back("sub");
    });
    component->addListners("tap", logging("base"));

    component->setEnabled(false);
    EXPECT_FALSE(sub->isEnabled());
    EXPECT_FALSE(sub->getTouchListener()->isEnabled());
    component->dispatcherEvent("tap");
    component->dispatcherEventWithData("tap", 1);
    sub->dispatcherEvent("tap");
    EXPECT_TRUE(calls.empty());

    component->setEnabled(true);
    component->dispatcherEvent("tap");
    sub->dispatcherEvent("tap");
    // Each dispatch reached its own component's listeners. Were the event passed down to the
    // sub-component, "sub" would appear twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"base", "sub"}));
}

// Removal in mid-dispatch takes away the last hold on the component, yet the listener after it
// must still be called.
TEST_F(Subscriptions, ACallbackMayRemoveTheComponentFromItsOwner)
{
    component->addListners("tap", [&](ZqComponent* from, OperateListner*) {
        calls.push_back("remover");
        from->getOwner()->removeComponent(from);
    });
    component->addListners("tap", logging("after"));
    scene.stage().step();  // the owner is the only one left holding the component
    // The pointer may be dangling once this returns, so only the list is checked afterwards.
    component->dispatcherEvent("tap");
    // The rest of the dispatch still runs; afterwards the subscriptions are gone with the owner.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "after"}));
}

// The component learns of its owner's coming and going through a hidden child node. Its timers run
// while that node is on stage and pause otherwise.
TEST(ZqComponentLife, TheTrackerNodeFollowsTheOwnerOnAndOffStageAndTimersWaitMeanwhile)
{
    RunningLayer scene;
    // Held by RefPtr because no scene keeps the owner alive while it is off stage.
    RefPtr<Node> owner = Node::create();
    RefPtr<ZqComponent> component = ZqComponent::create();
    owner->addComponent(component);
    ASSERT_EQ(owner->getChildrenCount(), 1u);  // the tracker
    EXPECT_FALSE(owner->getChildren()[0]->isVisible());
    EXPECT_FALSE(component->isRunning());

    int calls = 0;
    // With an interval of zero the callback runs once per frame, so calls can be compared directly
    // with frames stepped.
    component->schedule([&](float) { ++calls; }, "tick", 0.0f, Node::kRepeatForever, 0.0f);
    scene.stage().step(5);
    EXPECT_EQ(calls, 0);  // made off stage: it waits

    scene.layer()->addChild(owner);
    EXPECT_TRUE(component->isRunning());
    scene.stage().step(5);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(component->isSchedule("tick"));

    owner->removeFromParent();
    EXPECT_FALSE(component->isRunning());
    scene.stage().step(5);
    EXPECT_EQ(calls, 5);

    scene.layer()->addChild(owner);
    scene.stage().step(2);
    // 5 calls before the removal plus 2 after the return. The 5 frames spent off stage are not
    // made up for.
    EXPECT_EQ(calls, 7);
    component->unSchedule("tick");
    scene.stage().step(2);
    EXPECT_EQ(calls, 7);
    EXPECT_FALSE(component->isSchedule("tick"));
}

// Removal must undo all that attaching set up: the tracker, the sub-component's place on the owner
// and the touch registration. Subscriptions go too.
TEST(ZqComponentLife, RemovalFromTheOwnerDropsTheSubscriptionsTheTrackerAndTheTouches)
{
    RunningLayer scene;
    Node* owner = scene.addNode({100, 100}, {0, 0}, {0, 0});
    // This hold lets the component outlive its removal, so that it can be inspected and attached
    // again.
    RefPtr<TouchNodeComponent> component = TouchNodeComponent::create();
    ZqComponent* sub = ZqComponent::create();
    // The sub-component is added before there is an owner and reaches the node together with its
    // parent component.
    component->addComponent(sub);
    owner->addComponent(component);
    int began = 0;
    component->addListners(ComponentTouchBegan, [&](ZqComponent*, OperateListner*) { ++began; });
    scene.stage().tap(stage::Vec2{50, 50});
    EXPECT_EQ(began, 1);

    owner->removeComponent(component);
    EXPECT_EQ(owner->getChildrenCount(), 0u);
    EXPECT_EQ(owner->getComponent("ZqComponent"), nullptr);
    EXPECT_FALSE(component->getTouchListener()->isRegistered());
    // Sent directly, past the touch input, to show that the subscription itself is gone and not
    // just the touches.
    component->dispatcherEvent(ComponentTouchBegan);
    scene.stage().tap(stage::Vec2{50, 50});
    EXPECT_EQ(began, 1);

    // Back on a node it hears touches again, for new subscriptions only.
    owner->addComponent(component);
    // The sub-component stayed with its parent component through the removal and comes back with
    // it.
    EXPECT_EQ(owner->getComponent("ZqComponent"), sub);
    int beganAgain = 0;
    component->addListners(ComponentTouchBegan, [&](ZqComponent*, OperateListner*) { ++beganAgain; });
    scene.stage().tap(stage::Vec2{50, 50});
    EXPECT_EQ(began, 1);
    EXPECT_EQ(beganAgain, 1);
}

// Both owners cover the same square, so the order of hearing decides who gets the tap; the first
// to claim it swallows it.
TEST(ZqComponentLife, AFixedPriorityIsHeardBeforeTheDrawingOrderAndZeroGoesBackToIt)
{
    RunningLayer scene;
    Node* below = scene.addNode({100, 100}, {0, 0}, {0, 0});
    Node* above = scene.addNode({100, 100}, {0, 0}, {0, 0});
    TouchNodeComponent* low = TouchNodeComponent::create();
    TouchNodeComponent* high = TouchNodeComponent::create();
    below->addComponent(low);
    above->addComponent(high);
    ComponentEventLog lowLog(low), highLog(high);

    scene.stage().tap(stage::Vec2{50, 50});
    EXPECT_EQ(highLog.count(ComponentTouchBegan), 1);
    EXPECT_EQ(lowLog.count(ComponentTouchBegan), 0);  // swallowed above it

    // A negative priority puts the lower component ahead of the one drawn above it. The upper
    // count then stays at 1 because the tap is swallowed before it gets there.
    low->setTouchPorit(-1);
    EXPECT_EQ(low->getTouchListener()->getFixedPriority(), -1);
    scene.stage().tap(stage::Vec2{50, 50});
    EXPECT_EQ(lowLog.count(ComponentTouchBegan), 1);
    EXPECT_EQ(highLog.count(ComponentTouchBegan), 1);

    low->setTouchPorit(0);
    scene.stage().tap(stage::Vec2{50, 50});
    EXPECT_EQ(lowLog.count(ComponentTouchBegan), 1);
    EXPECT_EQ(highLog.count(ComponentTouchBegan), 2);
}

}  // namespace
