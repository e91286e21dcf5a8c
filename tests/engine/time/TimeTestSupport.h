#pragma once
// Runs the director's scheduler and action manager on the fixed 1/60 s frame clock, in the
// order of the main loop, and hands out running nodes.

#include "core/Ref.h"
#include "core/RefPtr.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "time/ActionManager.h"
#include "time/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace stage::testing {

inline constexpr float kFrame = 1.0f / 60;

// A node that counts its destruction.
struct TrackedNode : Node {
    int* deaths = nullptr;
    ~TrackedNode() override
    {
        if (deaths)
            ++*deaths;
    }
};

class FrameTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Nodes go while the director's services are still there.
        for (auto& node : _nodes)
            node->cleanup();
        _nodes.clear();
        AutoreleasePool::current().drain();
        Director::destroyInstance();
    }

    Scheduler* scheduler() const { return Director::getInstance()->getScheduler(); }
    ActionManager* actions() const { return Director::getInstance()->getActionManager(); }

    void runFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            scheduler()->update(kFrame);
            actions()->update(kFrame);
            AutoreleasePool::current().drain();
        }
    }

    // A node on stage (running), kept by the test.
    Node* runningNode()
    {
        Node* node = stoppedNode();
        node->onEnter();
        return node;
    }

    // A node that is not running yet.
    Node* stoppedNode()
    {
        Node* node = Node::create();
        _nodes.emplace_back(node);
        return node;
    }

private:
    std::vector<RefPtr<Node>> _nodes;
};

}  // namespace stage::testing
