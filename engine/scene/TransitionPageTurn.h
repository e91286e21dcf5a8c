#pragma once
// A page turn: the outgoing page folds over along a diagonal line that sweeps from the
// bottom-right corner to the top-left, its turned-over part lying shaded on top, revealing the
// incoming scene under it. Backwards, the incoming page unfolds back over the outgoing one.

#include "core/RefPtr.h"
#include "scene/TransitionScene.h"

namespace stage {

class RenderTarget;

class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    bool isBackwards() const { return _backwards; }
    ~TransitionPageTurn() override;

protected:
    void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) override;

private:
    // The page scene drawn flat into an offscreen target the size of the current one.
    RenderTarget* renderPage(Renderer& renderer, Scene* page, const AffineTransform& parentTransform);

    bool _backwards = false;
    RefPtr<RenderTarget> _page;
};

}  // namespace stage
