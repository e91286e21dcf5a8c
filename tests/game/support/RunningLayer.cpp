/*
 * Starts a scene with one layer on a headless stage, then hangs test nodes on it.
 */
#include "RunningLayer.h"

namespace {
stage::testkit::StageOptions plainFrame()
{
    stage::testkit::StageOptions options;
    options.frame = {640, 960};
    return options;
}
}  // namespace

RunningLayer::RunningLayer() : _stage(plainFrame())
{
    stage::Scene* scene = stage::Scene::create();
    _layer = stage::Layer::create();
    scene->addChild(_layer);
    _stage.run(scene);
    _stage.step();
}

// Without a `parent` the node goes to the layer; `position` is relative to whichever node took it.
stage::Node* RunningLayer::addNode(stage::Size size, stage::Vec2 anchor, stage::Vec2 position, stage::Node* parent)
{
    stage::Node* node = stage::Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    (parent ? parent : _layer.get())->addChild(node);
    return node;
}
