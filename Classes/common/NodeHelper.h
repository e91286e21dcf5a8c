#pragma once
// Node utilities the scenes use around their animations: hit tests, world rectangles, positions
// converted between nodes, moving a node to another parent in place, walking a tree.

#include "core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Node;
}

class NodeHelper {
public:
    // Whether the world point lies in the node's own rectangle (0, 0)-(content size); false for no node.
    static bool isPointInNode(stage::Node* node, const stage::Vec2& worldPoint);
    // Origin: the world position of the node's (0, 0) corner; size: its content size times its
    // own scale (not its parents').
    static stage::Rect getNodeRectInWorld(stage::Node* node);
    // The world position of the point at fractions `relative` of the node's content size.
    static stage::Vec2 getNodeWordPos(stage::Node* node, const stage::Vec2& relative);
    // The position in the node's parent that puts the node at `worldPoint`.
    static stage::Vec2 getNodePosLocation(stage::Node* node, const stage::Vec2& worldPoint);
    // The position in `node`'s parent of the point `relative` of `other`; (0.5, 0.5) stands for
    // `other`'s anchor point.
    static stage::Vec2 getLocationPosByOtherNode(stage::Node* node, stage::Node* other, const stage::Vec2& relative);
    // Moves `node` under `parent` without moving it on screen; its actions keep running.
    static void reAddNode(stage::Node* node, stage::Node* parent);
    // `visitor` on the node, then depth first on every descendant in child order.
    static void visitAllNode(stage::Node* node, const std::function<void(stage::Node*)>& visitor);
    // The direct children of `parent` named `name`, in child order; none without a parent.
    static std::vector<stage::Node*> childrenNamed(stage::Node* parent, const std::string& name);
    // The numbers between the delimiter characters; empty pieces are skipped, others that are not
    // numbers give 0.
    static std::vector<int> stringToInt(const std::string& text, const std::string& delimiters);
};
