/*
 * Animates a chosen decoration from its icon to the cake. Icon and cake lie under different
 * parents, so positions pass through world space: fly converts the start into the root's space,
 * and positionIn can supply a target in that same space.
 */
#include "cake/DecorationFlight.h"

#include "scene/Node.h"
#include "scene/Sprite.h"
#include "time/Actions.h"

using namespace stage;

namespace {

// A point of the node's parent space in the world (the node's own space for a root).
Vec2 parentToWorld(const Node* node, const Vec2& point)
{
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(point) : point;
}

}  // namespace

Sprite* DecorationFlight::fly(const std::string& picture, const Node* icon, Node* root, const Vec2& target,
                              float targetScale, const std::function<void()>& landing, float startScale)
{
    if (!icon || !root)
        return nullptr;
    Sprite* flyer = Sprite::create(picture);
    if (!flyer)
        return nullptr;
    const Size& iconSize = icon->getContentSize();
    // Still in the space of the icon's parent: an icon at (100, 50) sized 80 x 60 gives (140, 80).
    const Vec2 start = icon->getPosition() + Vec2{iconSize.width / 2, iconSize.height / 2};
    flyer->setScale(startScale);
    flyer->setPosition(root->convertToNodeSpace(parentToWorld(icon, start)));
    root->addChild(flyer);
    // Spawn lasts as long as its longer part, so the scaling is done 0.1 s before the jump lands
    // and the landing call waits for both.
    flyer->runAction(Sequence::create(Spawn::create(JumpTo::create(kJumpSeconds, target, kJumpHeight, 1),
                                                    ScaleTo::create(kScaleSeconds, targetScale)),
                                      Hide::create(), CallFunc::create(landing)));
    return flyer;
}

Vec2 DecorationFlight::positionIn(const Node* node, const Node* space)
{
    return space->convertToNodeSpace(parentToWorld(node, node->getPosition()));
}
