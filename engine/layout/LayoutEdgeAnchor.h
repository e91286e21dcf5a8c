#pragma once
// Edge anchors of layout nodes. Widgets keep theirs (ui::Widget::setEdgeAnchor); other nodes carry
// an EdgeAnchorComponent, so a plain node or a sprite can follow its parent's size as well.

#include "scene/Component.h"
#include "ui/EdgeAnchor.h"

#include <optional>

namespace stage {

class Node;
class Value;

class EdgeAnchorComponent : public Component {
public:
    static constexpr const char* kName = "EdgeAnchor";

    static EdgeAnchorComponent* create(const ui::EdgeAnchor& anchor);
    const ui::EdgeAnchor& getAnchor() const { return _anchor; }
    void setAnchor(const ui::EdgeAnchor& anchor) { _anchor = anchor; }

    explicit EdgeAnchorComponent(const ui::EdgeAnchor& anchor);  // use create()

private:
    ui::EdgeAnchor _anchor;
};

void setNodeEdgeAnchor(Node& node, const ui::EdgeAnchor& anchor);
// Null when the node has none.
const ui::EdgeAnchor* getNodeEdgeAnchor(const Node& node);

// A node's "edge" object. A margin or share written as true is measured from where the node sits
// now in a parent of `parentSize`. Nothing when there is no such object.
std::optional<ui::EdgeAnchor> readEdgeAnchor(const Value& edge, const Node& node, const Size& parentSize);

// Applies the anchors of every node below `root`, parents before children, each against its
// parent's content size.
void relayoutEdgeAnchoredNodes(Node* root);

}  // namespace stage
