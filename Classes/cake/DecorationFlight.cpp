#include "cake/DecorationFlight.h"

#include "scene/Sprite.h"
#include "time/Actions.h"

using namespace stage;

Sprite* DecorationFlight::fly(Node* root, Node* icon, const std::string& picture, const Vec2& worldTarget,
                              float targetScale, const std::function<void()>& landed, float startScale)
{
    Sprite* flying = root && icon ? Sprite::create(picture) : nullptr;
    if (!flying)
        return nullptr;
    const Size iconSize = icon->getContentSize();
    root->addChild(flying);
    flying->setScale(startScale);
    flying->setPosition(root->convertToNodeSpace(icon->convertToWorldSpace({iconSize.width / 2, iconSize.height / 2})));
    flying->runAction(Sequence::create(
        Spawn::create(JumpTo::create(kJumpTime, root->convertToNodeSpace(worldTarget), kJumpHeight, 1),
                      ScaleTo::create(kScaleTime, targetScale)),
        Hide::create(), CallFunc::create([landed] {
            if (landed)
                landed();
        })));
    return flying;
}
