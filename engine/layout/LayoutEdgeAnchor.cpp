#include "layout/LayoutEdgeAnchor.h"

#include "core/Value.h"
#include "layout/DocumentValues.h"
#include "scene/Node.h"
#include "ui/Widget.h"

#include <cmath>

namespace stage {

namespace {

using namespace layoutdoc;

// Where the node sits in its parent: the scaled extent's lower-left corner and size.
struct Placement {
    float left, bottom, width, height;
};

Placement placementOf(const Node& node)
{
    const Size& size = node.getContentSize();
    const float width = size.width * std::fabs(node.getScaleX());
    const float height = size.height * std::fabs(node.getScaleY());
    const Vec2 share = node.isIgnoreAnchorPointForPosition() ? Vec2{} : node.getAnchorPoint();
    return {node.getPositionX() - share.x * width, node.getPositionY() - share.y * height, width, height};
}

// A pinned edge: a number is the margin, true measures it.
bool readPin(const Value& value, float measured, float& margin)
{
    if (value.getType() == Value::Type::Bool) {
        margin = measured;
        return value.asBool();
    }
    if (auto number = readNumber(value)) {
        margin = *number;
        return true;
    }
    return false;
}

// A share of the parent's length: a number, or true to measure it.
std::optional<float> readShare(const Value& value, float measured, float parentLength)
{
    if (value.getType() == Value::Type::Bool) {
        if (!value.asBool() || parentLength <= 0)
            return std::nullopt;
        return measured / parentLength;
    }
    return readNumber(value);
}

}  // namespace

EdgeAnchorComponent* EdgeAnchorComponent::create(const ui::EdgeAnchor& anchor)
{
    return makeAutoreleased<EdgeAnchorComponent>(anchor);
}

EdgeAnchorComponent::EdgeAnchorComponent(const ui::EdgeAnchor& anchor) : _anchor(anchor) { setName(kName); }

void setNodeEdgeAnchor(Node& node, const ui::EdgeAnchor& anchor)
{
    if (auto* widget = dynamic_cast<ui::Widget*>(&node)) {
        widget->setEdgeAnchor(anchor);
        return;
    }
    if (auto* component = dynamic_cast<EdgeAnchorComponent*>(node.getComponent(EdgeAnchorComponent::kName)))
        component->setAnchor(anchor);
    else
        node.addComponent(EdgeAnchorComponent::create(anchor));
}

const ui::EdgeAnchor* getNodeEdgeAnchor(const Node& node)
{
    if (auto* widget = dynamic_cast<const ui::Widget*>(&node))
        return widget->getEdgeAnchor() ? &*widget->getEdgeAnchor() : nullptr;
    auto* component = dynamic_cast<EdgeAnchorComponent*>(node.getComponent(EdgeAnchorComponent::kName));
    return component ? &component->getAnchor() : nullptr;
}

std::optional<ui::EdgeAnchor> readEdgeAnchor(const Value& edge, const Node& node, const Size& parentSize)
{
    if (edge.getType() != Value::Type::Map)
        return std::nullopt;
    const Placement at = placementOf(node);
    ui::EdgeAnchor anchor;
    anchor.pinLeft = readPin(edge["left"], at.left, anchor.marginLeft);
    anchor.pinRight = readPin(edge["right"], parentSize.width - at.left - at.width, anchor.marginRight);
    anchor.pinBottom = readPin(edge["bottom"], at.bottom, anchor.marginBottom);
    anchor.pinTop = readPin(edge["top"], parentSize.height - at.bottom - at.height, anchor.marginTop);
    anchor.centerHorizontal = readBool(edge["centerX"], false);
    anchor.centerVertical = readBool(edge["centerY"], false);
    anchor.percentX = readShare(edge["percentX"], node.getPositionX(), parentSize.width);
    anchor.percentY = readShare(edge["percentY"], node.getPositionY(), parentSize.height);
    anchor.percentWidth = readShare(edge["percentWidth"], node.getContentSize().width, parentSize.width);
    anchor.percentHeight = readShare(edge["percentHeight"], node.getContentSize().height, parentSize.height);
    return anchor;
}

void relayoutEdgeAnchoredNodes(Node* root)
{
    if (!root)
        return;
    root->enumerateNodes([root](Node* node) {
        const ui::EdgeAnchor* anchor = node == root ? nullptr : getNodeEdgeAnchor(*node);
        if (anchor && node->getParent())
            applyEdgeAnchor(node, *anchor, node->getParent()->getContentSize());
        return false;
    });
}

}  // namespace stage
