/*
 * Keeps a tree of reference-counted nodes and carries transforms, colour, opacity and life-cycle
 * calls from parents to children. A parent holds one reference to each child, and the child points
 * back without owning. Changes to geometry or order only set a dirty flag; the matrix or the
 * sorted child list is rebuilt when next read. The running flag, set on entering and cleared on
 * exiting, decides whether new children and components enter at once and whether new actions and
 * timers start paused. Drawing walks the sorted list, multiplying each node's matrix onto its
 * parent's.
 */
#include "scene/Node.h"

#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scene/Component.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "time/ActionManager.h"
#include "time/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace stage {

namespace {
// One counter serves all nodes, so stamps strictly increase and no two insertions or reorders tie.
// The first stamp is 1; a node that was never inserted keeps 0.
uint64_t nextOrderOfArrival()
{
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node()
{
    // The back pointer is cleared before the release because a child that someone else still holds
    // would otherwise point at a destroyed parent. No exit hooks or cleanup run on the children
    // here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    // Taken out first: a component that lets go of others on its way out finds them gone.
    for (Component* component : std::exchange(_components, {})) {
        component->onRemove();
        component->setOwner(nullptr);
        component->release();
    }
    // A node released without cleanup may still have timers; they must not outlive it.
    if (Director* director = Director::peekInstance()) {
        if (director->getScheduler())
            director->getScheduler()->unscheduleAllForTarget(this);
        if (director->getEventDispatcher())
            director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// --- hierarchy -----------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

// The child's current name is passed along so that the final overload, which assigns the name,
// leaves it unchanged.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_name : std::string()); }

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child)
        return;
    child->_tag = tag;
    addChild(child, localZOrder, child->_name);
}

// The other overloads all end here. A child that already has a parent is silently refused, so
// moving a node means removing it from its old parent first.
void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child || child->_parent || child == this)
        return;
    child->_name = name;
    insertChild(child, localZOrder);
    // A parent already on stage has no transition to wait for, so the child gets both entering
    // hooks back to back. Under a parent that is not running, they come later with the parent's
    // own.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    // The child's displayed values were worked out without this parent, so they are multiplied
    // again now; otherwise a faded parent would show a full-strength child until the next change.
    if (_cascadeColor)
        child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacity)
        child->updateDisplayedOpacity(_displayedOpacity);
}

// The reference taken here is given back by detachChild or the destructor. The child goes to the
// end of the list whatever its z-order, and the dirty flag leaves the placing to the next sort.
void Node::insertChild(Node* child, int localZOrder)
{
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    _children.push_back(child);
    _childrenDirty = true;
}

void Node::removeChild(Node* child, bool cleanup)
{
    // Null or a node that is not a direct child is not found, and nothing happens.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end())
        detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

// The index must be the child's place in _children up to the moment of the erase.
void Node::detachChild(Node* child, size_t index, bool cleanup)
{
    // Keep the child alive through its exit hooks even when this is its last owner.
    child->retain();
    // The exit hooks and cleanup run while _parent is still set, so they can still reach the
    // parent and the scene.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->_parent = nullptr;
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();  // the parent's reference
    child->release();  // the one taken above
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    // Only the first match in drawing order is removed, even if several children share the tag.
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Taking the last child each time means no other entry has to shift, and testing the list
    // afresh on each pass allows for hooks that change it.
    while (!_children.empty())
        detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->_parent != this)
        return;
    child->_localZOrder = localZOrder;
    // The fresh stamp puts the child in front of siblings with the same z-order, so even setting
    // the z-order it already has brings it forward among its equals.
    child->_orderOfArrival = nextOrderOfArrival();
    _childrenDirty = true;
}

void Node::setLocalZOrder(int z)
{
    // With a parent the change goes through reorderChild, which also marks the parent's list for
    // sorting. Without one the value is just stored, and addChild(child) uses it later.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// Const because readers trigger it; the list and its flag are mutable. Any number of changes
// between two reads cost one sort. As (z, stamp), the entries (0, 5), (0, 3), (-1, 9) become (-1,
// 9), (0, 3), (0, 5).
void Node::sortAllChildren() const
{
    if (!_childrenDirty)
        return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder)
            return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

// The result is the live list, not a copy, so adding or removing children invalidates iterators
// into it. Code that calls hooks or visitors copies it first.
const std::vector<Node*>& Node::getChildren() const
{
    sortAllChildren();
    return _children;
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : getChildren())
        if (child->_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : getChildren())
        if (child->_name == name)
            return child;
    return nullptr;
}

bool Node::enumerateNodes(const std::function<bool(Node*)>& visitor)
{
    // The visitor sees this node before its children are copied, so children it adds here are
    // walked and children it removes are not.
    if (visitor(this))
        return true;
    // Children may be removed by the visitor; walk a retained copy.
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    // The copy is fixed: a sibling removed during the walk is still visited. A true result passes
    // up through every level and ends the whole walk.
    for (auto& child : children)
        if (child->enumerateNodes(visitor))
            return true;
    return false;
}

// The search includes this node itself. The result is null when nothing matches, and it is not
// retained for the caller.
Node* Node::findNodeByName(const std::string& name)
{
    Node* found = nullptr;
    enumerateNodes([&](Node* node) {
        if (node->_name != name)
            return false;
        found = node;
        return true;
    });
    return found;
}

// Only the topmost ancestor is tested, so a subtree that is not attached to a scene gives null,
// and a scene gives itself.
Scene* Node::getScene() const
{
    const Node* node = this;
    while (node->_parent)
        node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- geometry ------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    // Only this node's matrix goes stale. Descendants need no notice, because world transforms are
    // multiplied up from the local ones at each request.
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    _anchorPoint = anchor;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    _contentSize = size;
    // The anchor is a fraction of the size, so a resize moves the pivot: with an anchor of 0.5,
    // going from 100 to 200 wide shifts it from 50 to 100.
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY)
{
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotationSkew(float degreesX, float degreesY)
{
    _rotationSkewX = degreesX;
    _rotationSkewY = degreesY;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation)
{
    _rotation3DX = rotation.x;
    _rotation3DY = rotation.y;
    setRotationSkew(rotation.z, rotation.z);
}

void Node::setSkewX(float degrees)
{
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    _skewY = degrees;
    markTransformDirty();
}

Rect Node::getBoundingBox() const
{
    // Only the node's own content size counts; children reaching outside it do not enlarge the
    // box.
    return getNodeToParentTransform().apply(Rect{0, 0, _contentSize.width, _contentSize.height});
}

// --- transforms ----------------------------------------------------------------------------------

const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!_transformDirty)
        return _transform;

    // Rotation is clockwise in degrees; the x axis turns by the x angle, the y axis by the y angle.
    const float radX = -degreesToRadians(_rotationSkewX);
    const float radY = -degreesToRadians(_rotationSkewY);
    const float cx = std::cos(radX), sx = std::sin(radX);
    const float cy = std::cos(radY), sy = std::sin(radY);

    // The first pair is where the x axis lands, the second where the y axis lands. At a rotation
    // of 90 and scale 1, (1, 0) goes to (0, -1) and (0, 1) goes to (1, 0), a clockwise turn with y
    // pointing up.
    AffineTransform linear{cy * _scaleX, sy * _scaleX, -sx * _scaleY, cx * _scaleY, 0, 0};
    if (_skewX != 0 || _skewY != 0) {
        AffineTransform shear{1, std::tan(degreesToRadians(_skewY)), std::tan(degreesToRadians(_skewX)), 1, 0, 0};
        // The shear stands on the right, so it acts on points before scale and rotation. A skewX
        // of 45 takes (0, 10) to (10, 10), as tan 45° is 1.
        linear = linear * shear;
    }

    // The anchor is the pivot: it lands on the position (or, when the anchor is ignored for
    // positioning, the lower-left corner does).
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 pivot = _position;
    if (_ignoreAnchorPointForPosition)
        pivot += anchor;
    // The translation makes up for where the linear part sends the anchor. With size 100 x 50,
    // anchor 0.5, position (200, 100) and scale 2, the anchor (50, 25) moves to (100, 50), so the
    // translation is (100, 50) and the centre lands on (200, 100). With the anchor ignored the
    // pivot is (250, 125), and the corner sits exactly on the position only while the linear part
    // leaves the anchor in place.
    const Vec2 moved = linear.applyToVector(anchor);
    linear.tx = pivot.x - moved.x;
    linear.ty = pivot.y - moved.y;

    _transform = linear;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last. The product is not cached, so the cost grows with depth.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // The shift happens in node space, after the inverse transform, so the anchor point itself
    // comes out as (0, 0) whatever the scale or rotation.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// The touch is dereferenced without a test, so it must not be null; its location is taken as a
// world point.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// --- appearance ----------------------------------------------------------------------------------

bool Node::isVisibleInHierarchy() const
{
    for (const Node* node = this; node; node = node->_parent)
        if (!node->_visible)
            return false;
    return true;
}

// The node's own value is kept apart from the displayed one, so a parent's fade can be undone
// without loss. With no parent, or one that does not cascade, the factor is the neutral 255.
void Node::setOpacity(uint8_t opacity)
{
    _realOpacity = opacity;
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is an int, so it does not overflow, and the division rounds down: 128 under a
    // parent at 128 shows as 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacity)
        propagateOpacityToChildren();
}

void Node::propagateOpacityToChildren()
{
    for (Node* child : _children)
        child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    Color3B parentColor = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor = {static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                       static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                       static_cast<uint8_t>(_realColor.b * parentColor.b / 255)};
    // Recursion goes on only through nodes that cascade; one that does not shields its subtree
    // from the change.
    if (_cascadeColor)
        propagateColorToChildren();
}

void Node::propagateColorToChildren()
{
    for (Node* child : _children)
        child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    _cascadeOpacity = enabled;
    if (enabled) {
        propagateOpacityToChildren();
    } else {
        // Children still hold values multiplied by this node's, so they are recomputed with the
        // neutral factor to return to their own opacity.
        for (Node* child : _children)
            child->updateDisplayedOpacity(255);
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    _cascadeColor = enabled;
    if (enabled) {
        propagateColorToChildren();
    } else {
        for (Node* child : _children)
            child->updateDisplayedColor(Color3B::WHITE);
    }
}

// --- life on stage -------------------------------------------------------------------------------
// Hooks walk a retained copy of the children: a hook may add or remove nodes.

namespace {
// A child removed by a hook during the walk stays alive and still gets its call; one added during
// the walk is not in the copy.
template <class F>
void forEachChild(const std::vector<Node*>& children, F&& f)
{
    std::vector<RefPtr<Node>> copy(children.begin(), children.end());
    for (auto& child : copy)
        f(child.get());
}
}  // namespace

void Node::onEnter()
{
    // Set before the children are walked, so addChild itself enters a child that a hook adds to
    // this node during the walk.
    _running = true;
    for (Component* component : std::vector<Component*>(_components))
        component->onEnter();
    forEachChild(getChildren(), [](Node* child) { child->onEnter(); });
    // Comes last, so this node's timers, actions and listeners wake only after its components and
    // children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    forEachChild(getChildren(), [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
    forEachChild(getChildren(), [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit()
{
    // The reverse of onEnter: the node's own activity stops first, then the children leave, then
    // the components.
    pause();
    _running = false;
    forEachChild(getChildren(), [](Node* child) { child->onExit(); });
    for (Component* component : std::vector<Component*>(_components))
        component->onExit();
}

// Event listeners and components stay in place; listeners are only paused by onExit and are
// removed in the destructor.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(getChildren(), [](Node* child) { child->cleanup(); });
}

// --- actions and timers --------------------------------------------------------------------------

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

Action* Node::runAction(Action* action)
{
    // An action given to a node that is not running is added paused and starts with the resume in
    // onEnter. Null is returned as it came.
    if (action)
        getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda holds a bare pointer to this node, which is why the destructor must unschedule
    // everything. The call to update is virtual, so a subclass's override runs.
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    getScheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // A repeat of 0 means no calls after the first, so the zero interval never comes into play.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

// The three systems look the node up by its pointer. Since onEnter calls resume, a pause made by
// hand does not outlast the next time the node enters.
void Node::pause()
{
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- components ----------------------------------------------------------------------------------

bool Node::addComponent(Component* component)
{
    // A component belongs to one node at a time, so one that still has an owner is refused, as is
    // a name already in use here.
    if (!component || component->getOwner() || getComponent(component->getName()))
        return false;
    component->retain();
    // The owner and the list entry are in place before onAdd, so that hook can already reach its
    // node. On a running node onEnter follows at once.
    component->setOwner(this);
    _components.push_back(component);
    component->onAdd();
    if (_running)
        component->onEnter();
    return true;
}

Component* Node::getComponent(const std::string& name) const
{
    for (Component* component : _components)
        if (component->getName() == name)
            return component;
    return nullptr;
}

bool Node::removeComponent(const std::string& name) { return removeComponent(getComponent(name)); }

// The name overload may pass null here, which gives false. The component leaves the list before
// its hooks run, so they no longer find it by name, but its owner stays set until both are done.
// The list's reference is released last because it may be the only one.
bool Node::removeComponent(Component* component)
{
    auto it = std::find(_components.begin(), _components.end(), component);
    if (!component || it == _components.end())
        return false;
    _components.erase(it);
    if (_running)
        component->onExit();
    component->onRemove();
    component->setOwner(nullptr);
    component->release();
    return true;
}

void Node::removeAllComponents()
{
    // The list is read afresh on each pass because a component's hooks may remove others.
    while (!_components.empty())
        removeComponent(_components.back());
}

const std::vector<Component*>& Node::getComponents() const { return _components; }

// --- drawing -------------------------------------------------------------------------------------

void Node::visit() { visit(*Director::getInstance()->getRenderer(), AffineTransform::identity()); }

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    // Hiding a node skips its whole subtree without touching the children's own visible flags.
    if (!_visible)
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // This is the live list, so no child of this node may be added or removed while it is being
    // drawn.
    const auto& children = getChildren();
    // Both loops share the index, which works because the list is sorted: with z-orders -2, -1, 0
    // and 3, the first two are drawn behind this node and the other two over it.
    size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
        children[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, transform);
}

}  // namespace stage
