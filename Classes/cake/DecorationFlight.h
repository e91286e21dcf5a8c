#pragma once
// The flight of a chosen decoration from its icon to its place on the cake, shared by both cake
// scenes: a new sprite of the picture, added to the layout root at the centre of the tapped icon,
// jumps to the target while it grows to the decoration's scale; at landing it is hidden (it stays
// in the tree) and the scene puts the real decoration in place.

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
    static constexpr float kJumpTime = 0.6f;
    static constexpr float kJumpHeight = 250;
    static constexpr float kScaleTime = 0.5f;

    // Flies `picture` from the centre of `icon` to `worldTarget`, scaling from `startScale` to
    // `targetScale`; when it arrives the flying sprite is hidden and `landed` is called. Returns
    // the flying sprite, or null (and nothing lands) when the picture cannot be loaded or there
    // is no root or icon.
    static stage::Sprite* fly(stage::Node* root, stage::Node* icon, const std::string& picture,
                              const stage::Vec2& worldTarget, float targetScale, const std::function<void()>& landed,
                              float startScale = kStartScale);

    DecorationFlight() = delete;
};
