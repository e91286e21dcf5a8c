#pragma once
// A change through a colour: the outgoing scene fades to the colour in the first half, the
// incoming scene fades in from it in the second.

#include "core/Color.h"
#include "scene/TransitionScene.h"

namespace stage {

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    const Color3B& getFadeColor() const { return _fadeColor; }

protected:
    void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) override;

private:
    Color3B _fadeColor;
};

}  // namespace stage
