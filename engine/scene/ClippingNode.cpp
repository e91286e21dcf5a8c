/*
 * Draws content through a mask made by a second node, the stencil, and passes stage events on to
 * that node. A visit brackets two drawing passes between three renderer calls: stencil first, then
 * content, then the end of the clip. Enter hooks run on this node before the stencil, exit hooks
 * and cleanup in the reverse order.
 */
#include "scene/ClippingNode.h"

#include "render/Renderer.h"

namespace stage {

ClippingNode* ClippingNode::create() { return makeAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil)
{
    ClippingNode* node = create();
    node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == _stencil)
        return;
    // Keep the old stencil alive through its exit hooks.
    RefPtr<Node> old = _stencil;
    // Assigned before the hooks run, so code called from them already gets the new stencil from
    // getStencil.
    _stencil = stencil;
    if (!_running)
        return;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    if (_stencil) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (_stencil)
        _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (_stencil)
        _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart()
{
    if (_stencil)
        _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit()
{
    if (_stencil)
        _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (_stencil)
        _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!_visible)
        return;
    if (!_stencil) {
        Node::visit(renderer, parentTransform);
        return;
    }
    renderer.beginClipStencil();
    // The stencil is not reached through Node::visit, so this node's own transform is multiplied
    // in here.
    _stencil->visit(renderer, parentTransform * getNodeToParentTransform());
    renderer.beginClipContent(_alphaThreshold, _inverted);
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

}  // namespace stage
