#pragma once
// A headless stage on a plain 640 x 960 frame (visible area = design area, origin 0) with a
// running scene holding one layer, for tests that run actions and listeners on nodes.

#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

class RunningLayer {
public:
    RunningLayer();

    stage::testkit::HeadlessStage& stage() { return _stage; }
    stage::Layer* layer() const { return _layer; }
    // A node of that size and anchor added to the layer (or to `parent`) at `position`.
    stage::Node* addNode(stage::Size size, stage::Vec2 anchor, stage::Vec2 position, stage::Node* parent = nullptr);

private:
    stage::testkit::HeadlessStage _stage;
    stage::RefPtr<stage::Layer> _layer;
};
