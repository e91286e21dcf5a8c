#pragma once
// A running scene to hang nodes on, a log of what listeners heard, and helpers to send touches
// straight to the director's dispatcher.

#include "core/RefPtr.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/EventTouch.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage::testing {

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Scene::create();
        root->setName("root");
        root->onEnter();
    }

    void TearDown() override
    {
        root = nullptr;
        Director::destroyInstance();
    }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A node covering `area` (in its parent's space) under `parent`.
    static Node* addNode(Node* parent, const std::string& name, int z = 0, Rect area = {0, 0, 100, 100})
    {
        Node* node = Node::create();
        node->setName(name);
        node->setPosition(area.origin);
        node->setContentSize(area.size);
        parent->addChild(node, z);
        return node;
    }

    // A one-by-one listener on `node` that logs "<name> <phase>" and claims touches inside the
    // node (or every touch when `everywhere`).
    EventListenerTouchOneByOne* listenOneByOne(Node* node, bool swallow, bool everywhere = false)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        const std::string name = node->getName();
        listener->onTouchBegan = [this, name, node, everywhere](Touch* touch, Event*) {
            const Vec2 local = node->convertTouchToNodeSpace(touch);
            const Size size = node->getContentSize();
            const bool inside = local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
            const bool claim = everywhere || inside;
            heard.push_back(name + (claim ? " began" : " passed"));
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + " cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    static void send(EventTouch::EventCode code, std::vector<Touch*> touches)
    {
        EventTouch event(code, std::move(touches));
        dispatcher()->dispatchEvent(&event);
    }
    static void send(EventTouch::EventCode code, Touch* touch) { send(code, std::vector<Touch*>{touch}); }

    // A finger down at `at`, kept alive for the test.
    Touch* fingerAt(Vec2 at, int id = 0)
    {
        fingers.emplace_back(Touch::create(id, at));
        return fingers.back();
    }

    RefPtr<Scene> root;
    std::vector<RefPtr<Touch>> fingers;
    std::vector<std::string> heard;
};

using Code = EventTouch::EventCode;
using Log = std::vector<std::string>;

}  // namespace stage::testing
