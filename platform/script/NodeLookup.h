#pragma once
// Finding what a script names in the running scene, depth first in drawing order, and the points
// its targets stand for. A null scene (before the first one) holds nothing.

#include "core/Math.h"
#include "script/ScriptSyntax.h"

#include <string>

namespace stage {
class Node;
class Sprite;
}  // namespace stage

namespace festoria::script {

// The first node of that name visible with all its ancestors.
stage::Node* findVisibleNode(stage::Node* scene, const std::string& name);
// The first node of that name, visible or not.
stage::Node* findAnyNode(stage::Node* scene, const std::string& name);
// The visible one if there is one, else the first of that name: what a check of a node's state
// (position, scale, enabled) looks at.
stage::Node* findNodeToCheck(stage::Node* scene, const std::string& name);
// The first visible sprite whose picture was loaded under that path, as the game named it.
stage::Sprite* findVisiblePicture(stage::Node* scene, const std::string& path);
int countNodes(stage::Node* scene, const std::string& name);

// The world point at fractions of the node's content size.
stage::Vec2 worldPointOf(const stage::Node& node, stage::Vec2 fractions);
// The design point a target stands for; throws CommandError when its node is not there.
stage::Vec2 pointOf(const Target& target, stage::Node* scene);

}  // namespace festoria::script
