/*
 * Reduces the anchor's rules to one AxisRule per axis, so the same two functions serve horizontal
 * and vertical. applyEdgeAnchor resolves and sets the size first, then computes the position from
 * the size the node really took. relayoutEdgeAnchors does this across a tree, reading each
 * parent's content size at that moment, so a parent has to be resized before its children.
 */
#include "ui/EdgeAnchor.h"

#include "scene/Node.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace stage::ui {

namespace {

// Low means left or bottom, high means right or top.
struct AxisRule {
    bool pinLow, pinHigh, center;
    float marginLow, marginHigh;
    std::optional<float> percentPosition, percentSize;
};

float resolvedLength(const AxisRule& rule, float current, float parentLength)
{
    // Margins of 20 and 30 in a parent of 300 leave 250; in a parent of 40 the result would be -10
    // and is held at 0.
    if (rule.pinLow && rule.pinHigh)
        return std::max(0.0f, parentLength - rule.marginLow - rule.marginHigh);
    if (rule.percentSize)
        return parentLength * *rule.percentSize;
    return current;
}

// The anchor's coordinate, or `current` when the rule leaves it alone. `extent` is the scaled
// length and `anchorShare` the anchor's share of it (0 when the position places the corner).
float resolvedPosition(const AxisRule& rule, float current, float parentLength, float extent, float anchorShare)
{
    float low;
    // The order of the tests is the priority. With both edges pinned the low one sets the
    // position, as the length was already derived from both margins.
    if (rule.pinLow)
        low = rule.marginLow;
    else if (rule.pinHigh)
        low = parentLength - rule.marginHigh - extent;
    else if (rule.center)
        low = (parentLength - extent) / 2;
    else if (rule.percentPosition)
        return parentLength * *rule.percentPosition;
    else
        return current;
    // For a parent of 300, a high margin of 10, an extent of 50 and an anchor share of 0.5, low is
    // 240 and the result 265.
    return low + anchorShare * extent;
}

}  // namespace

void applyEdgeAnchor(Node* node, const EdgeAnchor& anchor, const Size& parentSize)
{
    if (!node)
        return;
    const AxisRule horizontal{anchor.pinLeft,    anchor.pinRight,    anchor.centerHorizontal, anchor.marginLeft,
                              anchor.marginRight, anchor.percentX,    anchor.percentWidth};
    const AxisRule vertical{anchor.pinBottom,   anchor.pinTop,   anchor.centerVertical, anchor.marginBottom,
                            anchor.marginTop,   anchor.percentY, anchor.percentHeight};

    const Size& size = node->getContentSize();
    const Size newSize{resolvedLength(horizontal, size.width, parentSize.width),
                       resolvedLength(vertical, size.height, parentSize.height)};
    if (!(newSize == size))
        node->setContentSize(newSize);

    // A widget that adapts to its picture may have kept its own size.
    const Size& placed = node->getContentSize();
    // A mirrored node has a negative scale but still takes up a positive length.
    const float width = placed.width * std::fabs(node->getScaleX());
    const float height = placed.height * std::fabs(node->getScaleY());
    const Vec2 share = node->isIgnoreAnchorPointForPosition() ? Vec2{} : node->getAnchorPoint();
    node->setPosition(resolvedPosition(horizontal, node->getPositionX(), parentSize.width, width, share.x),
                      resolvedPosition(vertical, node->getPositionY(), parentSize.height, height, share.y));
}

void relayoutEdgeAnchors(Node* root)
{
    if (!root)
        return;
    root->enumerateNodes([root](Node* node) {
        auto* widget = dynamic_cast<Widget*>(node);
        // The root is skipped because its size is the given one that the rest adapts to.
        if (node != root && widget && widget->getEdgeAnchor() && node->getParent())
            applyEdgeAnchor(node, *widget->getEdgeAnchor(), node->getParent()->getContentSize());
        return false;
    });
}

}  // namespace stage::ui
