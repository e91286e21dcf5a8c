/*
 * Stateless helpers that convert through world space to compare or move nodes with different
 * parents, plus a tree walk, a child lookup and a number parser. Missing nodes are tolerated and
 * give an empty or unchanged result.
 */
#include "NodeHelper.h"

#include "core/RefPtr.h"
#include "scene/Node.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using stage::Node;
using stage::Vec2;

bool NodeHelper::isPointInNode(Node* node, const Vec2& worldPoint)
{
    if (!node)
        return false;
    const Vec2 local = node->convertToNodeSpace(worldPoint);
    const stage::Size size = node->getContentSize();
    // All four edges count as inside.
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

stage::Rect NodeHelper::getNodeRectInWorld(Node* node)
{
    if (!node)
        return {};
    const stage::Size size = node->getContentSize();
    // Content of 100 x 50 at scale 2 gives 200 x 100; rotation is not taken into the size.
    return {node->convertToWorldSpace(Vec2()), {size.width * node->getScaleX(), size.height * node->getScaleY()}};
}

Vec2 NodeHelper::getNodeWordPos(Node* node, const Vec2& relative)
{
    if (!node)
        return {};
    const stage::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * relative.x, size.height * relative.y});
}

Vec2 NodeHelper::getNodePosLocation(Node* node, const Vec2& worldPoint)
{
    if (!node || !node->getParent())
        return worldPoint;
    return node->getParent()->convertToNodeSpace(worldPoint);
}

Vec2 NodeHelper::getLocationPosByOtherNode(Node* node, Node* other, const Vec2& relative)
{
    if (!node || !other)
        return {};
    const Vec2 point = relative == Vec2(0.5f, 0.5f) ? other->getAnchorPoint() : relative;
    return getNodePosLocation(node, getNodeWordPos(other, point));
}

void NodeHelper::reAddNode(Node* node, Node* parent)
{
    if (!node || !parent)
        return;
    // The pivot is the point that the node's position refers to: its corner when the anchor is
    // ignored, its anchor otherwise.
    const Vec2 pivot = node->isIgnoreAnchorPointForPosition() ? Vec2() : node->getAnchorPointInPoints();
    // Has to be read before the removal, since the conversion goes through the old parent.
    const Vec2 world = node->convertToWorldSpace(pivot);
    // The old parent may hold the last reference, so this one keeps the node alive between the two
    // parents.
    const stage::RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);
    node->setPosition(parent->convertToNodeSpace(world));
    parent->addChild(node, node->getLocalZOrder());
}

void NodeHelper::visitAllNode(Node* node, const std::function<void(Node*)>& visitor)
{
    if (!node || !visitor)
        return;
    visitor(node);
    // The visitor may change the tree; walk the children as they were.
    const std::vector<stage::RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
    // The copied list also holds references, so a child removed by the visitor is still valid, and
    // still visited, when its turn comes.
    for (const auto& child : children)
        visitAllNode(child, visitor);
}

std::vector<Node*> NodeHelper::childrenNamed(Node* parent, const std::string& name)
{
    std::vector<Node*> found;
    if (parent)
        for (Node* child : parent->getChildren())
            if (child->getName() == name)
                found.push_back(child);
    return found;
}

namespace {

// A C decimal conversion of the leading digits; out-of-range numbers saturate instead of being
// undefined as atoi's are.
int leadingInt(const std::string& piece)
{
    const long long value = std::strtoll(piece.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

std::vector<int> NodeHelper::stringToInt(const std::string& text, const std::string& delimiters)
{
    std::vector<int> numbers;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further delimiter the search gives npos, which min turns into the end of the
        // text.
        const size_t end = std::min(text.find_first_of(delimiters, start), text.size());
        if (end > start)
            numbers.push_back(leadingInt(text.substr(start, end - start)));
        // After the last piece this passes text.size() and ends the loop. With "," as delimiter,
        // "12,,ab" gives 12 and 0.
        start = end + 1;
    }
    return numbers;
}
