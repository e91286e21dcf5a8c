#pragma once
// Edge anchoring: how a node keeps its place and size when its parent is resized (a layout made
// for one screen shown on another). Layouts store one per node; relayoutEdgeAnchors applies those
// of the widgets of a tree after the root got its real size.

#include "core/Math.h"

#include <optional>

namespace stage {
class Node;
}

namespace stage::ui {

struct EdgeAnchor {
    // Edges kept at their margin from the parent's edges. Left with right stretches the width,
    // top with bottom the height.
    bool pinLeft = false, pinRight = false, pinTop = false, pinBottom = false;
    // The node's centre kept on the parent's centre line, on an axis without pinned edges.
    bool centerHorizontal = false, centerVertical = false;
    float marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    // The anchor point at this share of the parent's size, on an axis nothing else places.
    std::optional<float> percentX, percentY;
    // The content size as this share of the parent's; stretching between pinned edges wins.
    std::optional<float> percentWidth, percentHeight;
};

// Sizes first, then positions; an axis with no rule keeps its value. Positions are measured with
// the node's scaled (unrotated) size.
void applyEdgeAnchor(Node* node, const EdgeAnchor& anchor, const Size& parentSize);

// Applies the edge anchors of every widget below `root`, parents before their children, each
// against its parent's content size.
void relayoutEdgeAnchors(Node* root);

}  // namespace stage::ui
