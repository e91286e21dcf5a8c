// The kinds made of scene nodes: plain nodes, sprites, particle systems and nested layouts.

#include "core/Value.h"
#include "layout/ActionTimeline.h"
#include "layout/DocumentValues.h"
#include "layout/LayoutLoading.h"
#include "layout/LayoutNodeFactory.h"
#include "layout/LayoutPicture.h"
#include "particles/ParticleSystem.h"
#include "scene/Sprite.h"

namespace stage {

namespace {

using namespace layoutdoc;

Node* createSprite(const Value& description, LayoutReadContext&)
{
    Sprite* sprite = Sprite::create();
    const std::string picture = readString(description["picture"]);
    if (!picture.empty())
        showPicture(*sprite, picture, readPictureSource(description));
    sprite->setFlippedX(readBool(description["flipX"], false));
    sprite->setFlippedY(readBool(description["flipY"], false));
    return sprite;
}

Node* createParticle(const Value& description, LayoutReadContext&)
{
    ParticleSystem* system = ParticleSystem::create(readString(description["file"]));
    if (system)
        system->setAutoRemoveOnFinish(readBool(description["autoRemove"], false));
    return system;
}

// A nested layout's tree, with its timeline running on it: shown at frame 0, or playing the
// animation the entry names.
Node* createProjectNode(const Value& description, LayoutReadContext& context)
{
    LoadedLayout nested = loadLayoutFile(readString(description["file"]), LayoutParts::Both, &context);
    if (!nested.root)
        return nullptr;
    if (!nested.timeline->animations.empty() || !nested.timeline->tracks.empty()) {
        ActionTimeline* timeline = ActionTimeline::create(nested.timeline);
        timeline->setTag(ActionTimeline::kTag);
        timeline->setTimeSpeed(readFloat(description["speed"], 1));
        nested.root->runAction(timeline);
        const std::string animation = readString(description["play"]);
        if (animation.empty())
            timeline->gotoFrameAndPause(0);
        else
            timeline->play(animation, readBool(description["loop"], false));  // an unknown name logs
    }
    return nested.root;
}

}  // namespace

void registerSceneNodeKinds(LayoutNodeFactory& factory)
{
    factory.registerKind("Node", [](const Value&, LayoutReadContext&) -> Node* { return Node::create(); });
    factory.registerKind("Sprite", createSprite);
    factory.registerKind("Particle", createParticle);
    factory.registerKind("ProjectNode", createProjectNode);
}

}  // namespace stage
