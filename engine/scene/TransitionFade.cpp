/*
 * Draws one scene and lays a colour of varying opacity over it. The scenes swap at progress 0.5,
 * where the colour is opaque and hides the change.
 */
#include "scene/TransitionFade.h"

#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace stage {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene)) {
        // Not yet autoreleased, so the failed object must be released by hand.
        transition->release();
        return nullptr;
    }
    transition->_fadeColor = color;
    transition->autorelease();
    return transition;
}

void TransitionFade::drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress)
{
    const bool firstHalf = progress < 0.5f;
    if (Scene* shown = firstHalf ? getOutScene() : getInScene())
        shown->visit(renderer, parentTransform);
    // The colour's cover rises to full at the midpoint and falls back to nothing at the end.
    const float cover = firstHalf ? progress * 2 : (1 - progress) * 2;
    // Progress 0.25 gives cover 0.5 and alpha 128. The clamp keeps progress outside 0 to 1 from
    // wrapping in eight bits.
    const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
    if (alpha == 0)
        return;
    // Drawn without the parent transform, so the colour fills the target's design area wherever
    // the scene is placed.
    RenderTarget* target = renderer.currentTarget();
    renderer.drawSolid(target->designSize(), AffineTransform::identity(), Color4B(_fadeColor, alpha));
}

}  // namespace stage
