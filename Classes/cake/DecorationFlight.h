#pragma once
// The flight every decoration choice of the cake scenes makes: a copy of the chosen picture jumps
// from the tapped icon to its place on the cake, growing or shrinking on the way, and is hidden
// when it lands, just before the scene's landing step runs. The copy is never removed: it stays,
// hidden, in the layout root.

#include "core/Math.h"

#include <functional>
#include <string>

namespace stage {
class Node;
class Sprite;
}  // namespace stage

class DecorationFlight {
public:
    static constexpr float kStartScale = 0.5f;
    static constexpr float kJumpSeconds = 0.6f;
    static constexpr float kJumpHeight = 250;
    static constexpr float kScaleSeconds = 0.5f;

    // Adds a sprite of `picture` to `root` at `startScale`, on the icon's position moved by half
    // the icon's size, and jumps it to `target` (in `root`'s space) while it scales to
    // `targetScale`; then hides it and calls `landing`. Null, and no landing, when the picture
    // cannot be loaded or there is no icon or root.
    static stage::Sprite* fly(const std::string& picture, const stage::Node* icon, stage::Node* root,
                              const stage::Vec2& target, float targetScale, const std::function<void()>& landing,
                              float startScale = kStartScale);

    // Where the node's position (its anchor point) lies in the space of `space`.
    static stage::Vec2 positionIn(const stage::Node* node, const stage::Node* space);

    DecorationFlight() = delete;
};
