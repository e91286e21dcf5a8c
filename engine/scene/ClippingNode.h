#pragma once
// A node whose content (its own drawing and its children) shows only where its stencil is drawn,
// or, inverted, only where it is not. The stencil is a node of its own, not a child: it enters
// and leaves the stage with the clipping node and is drawn with the clipping node's transform.
// Without a stencil the children are drawn unclipped.

#include "core/RefPtr.h"
#include "scene/Node.h"

namespace stage {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    // 1 (the default): every stencil pixel drawn counts, whatever its alpha. Below 1: only stencil
    // pixels whose alpha is above the threshold count.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    ClippingNode() = default;  // use create()

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

}  // namespace stage
