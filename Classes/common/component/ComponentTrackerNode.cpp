/*
 * Passes a node's entering and leaving the stage on to its component as onResume() and onPause(),
 * and does nothing more once forgetComponent() has cleared the pointer.
 */
#include "component/ComponentTrackerNode.h"

#include "component/ZqComponent.h"

ComponentTrackerNode* ComponentTrackerNode::create(ZqComponent* component)
{
    auto* node = stage::makeAutoreleased<ComponentTrackerNode>(component);
    node->setVisible(false);
    return node;
}

void ComponentTrackerNode::onEnter()
{
    Node::onEnter();
    if (_component)
        _component->onResume();
}

void ComponentTrackerNode::onExit()
{
    // The reverse order of onEnter(): the component pauses before the node itself leaves.
    if (_component)
        _component->onPause();
    Node::onExit();
}
