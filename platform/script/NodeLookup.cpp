/*
 * Searches the scene tree by name or picture and turns script targets into points. The lookups
 * share one walk that stops at the first match, differing in their predicate. Lookups report a
 * miss as null, while resolving a target to a point throws, because a gesture has nowhere to go
 * without its node.
 */
#include "script/NodeLookup.h"

#include "scene/Sprite.h"
#include "script/CommandError.h"
#include "script/ScriptText.h"

#include <functional>

namespace festoria::script {

namespace {

// The callback's true ends the walk, so the first match is kept. A null scene skips the walk and
// gives null.
stage::Node* findFirst(stage::Node* scene, const std::function<bool(stage::Node*)>& wanted)
{
    stage::Node* found = nullptr;
    if (scene)
        scene->enumerateNodes([&](stage::Node* node) {
            if (!wanted(node))
                return false;
            found = node;
            return true;
        });
    return found;
}

stage::Node* requireVisibleNode(stage::Node* scene, const std::string& name)
{
    stage::Node* node = findVisibleNode(scene, name);
    if (!node)
        throw CommandError("no visible node named " + quoted(name));
    return node;
}

}  // namespace

stage::Node* findVisibleNode(stage::Node* scene, const std::string& name)
{
    return findFirst(scene, [&](stage::Node* node) { return node->getName() == name && node->isVisibleInHierarchy(); });
}

stage::Node* findAnyNode(stage::Node* scene, const std::string& name)
{
    return findFirst(scene, [&](stage::Node* node) { return node->getName() == name; });
}

stage::Node* findNodeToCheck(stage::Node* scene, const std::string& name)
{
    // Two walks are needed, as the first node of the name may be hidden while a later one is
    // visible.
    stage::Node* visible = findVisibleNode(scene, name);
    return visible ? visible : findAnyNode(scene, name);
}

stage::Sprite* findVisiblePicture(stage::Node* scene, const std::string& path)
{
    // The cast down holds because the predicate accepts only nodes that passed the dynamic_cast.
    return static_cast<stage::Sprite*>(findFirst(scene, [&](stage::Node* node) {
        const auto* sprite = dynamic_cast<const stage::Sprite*>(node);
        return sprite && sprite->getResourceName() == path && sprite->isVisibleInHierarchy();
    }));
}

int countNodes(stage::Node* scene, const std::string& name)
{
    int count = 0;
    findFirst(scene, [&](stage::Node* node) {
        // Answering false for every node keeps the walk going to the end. Hidden nodes are counted
        // too.
        count += node->getName() == name;
        return false;
    });
    return count;
}

// An affine map takes the centre of the content rectangle to the centre of its world bounding box.
stage::Vec2 worldPointOf(const stage::Node& node, stage::Vec2 fractions)
{
    // For a node of 200 x 100, fractions (0.5, 0.5) give the local point (100, 50), which the
    // node's transform then carries to the world. Fractions outside 0 to 1 are not refused and
    // give points beyond the node.
    const stage::Size size = node.getContentSize();
    return node.convertToWorldSpace({size.width * fractions.x, size.height * fractions.y});
}

stage::Vec2 pointOf(const Target& target, stage::Node* scene)
{
    constexpr stage::Vec2 kCentre{0.5f, 0.5f};
    switch (target.kind) {
    case Target::Kind::Node: return worldPointOf(*requireVisibleNode(scene, target.name), kCentre);
    case Target::Kind::NodeFraction: return worldPointOf(*requireVisibleNode(scene, target.name), target.value);
    case Target::Kind::NodeOffset:
        // The offset is added after the conversion, so it is in world units and does not turn or
        // scale with the node.
        return worldPointOf(*requireVisibleNode(scene, target.name), kCentre) + target.value;
    case Target::Kind::Point: return target.value;
    case Target::Kind::Picture:
        if (stage::Sprite* sprite = findVisiblePicture(scene, target.name))
            return worldPointOf(*sprite, kCentre);
        throw CommandError("no visible sprite shows the picture " + quoted(target.name));
    }
    // Reached only for a kind that is none of the enumerators.
    throw CommandError("unknown target");
}

}  // namespace festoria::script
