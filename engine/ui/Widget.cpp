/*
 * Turns touches into a pressed look, callbacks and notices to enclosing widgets, and keeps the
 * node's content size in step with either the size asked for or the natural size of what is shown.
 * The listener made in setTouchEnabled calls the onTouch hooks: onTouchBegan decides whether to
 * take the touch, and the later hooks finish in releaseUpEvent or cancelUpEvent. _touchYielded
 * ties them together: it is cleared when a touch begins, and once an enclosing widget sets it, the
 * touch can only end as canceled. State changes go through updateLook, which picks one look.
 */
#include "ui/Widget.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "scene/ClippingNode.h"
#include "ui/Layout.h"

namespace stage::ui {

namespace {

// The rectangle a subtree covers, in the space that `toSpace` maps the subtree's root into.
std::optional<Rect> subtreeBounds(const Node& node, const AffineTransform& toSpace)
{
    // Stays empty while nothing in the subtree has an area. A node of empty size adds nothing
    // itself, but its children still count.
    std::optional<Rect> bounds;
    if (!node.getContentSize().empty())
        bounds = toSpace.apply(Rect{Vec2{}, node.getContentSize()});
    for (const Node* child : node.getChildren()) {
        // The child's own transform applies first, taking its space to the parent's, and toSpace
        // then carries that on to the target space.
        auto childBounds = subtreeBounds(*child, toSpace * child->getNodeToParentTransform());
        if (childBounds)
            bounds = bounds ? bounds->unionWithRect(*childBounds) : *childBounds;
    }
    return bounds;
}

// Where a clipping ancestor shows its content, or nothing when it does not clip.
bool clipHides(const Node& ancestor, const Vec2& worldPoint)
{
    if (const auto* layout = dynamic_cast<const Layout*>(&ancestor))
        return layout->isClippingEnabled() && !layout->hitTest(worldPoint);
    const auto* clipping = dynamic_cast<const ClippingNode*>(&ancestor);
    // A clipping node without a stencil, or an inverted one, is taken to hide nothing.
    if (!clipping || !clipping->getStencil() || clipping->isInverted())
        return false;
    // The stencil is drawn in the clipping node's space.
    const Node& stencil = *clipping->getStencil();
    auto bounds = subtreeBounds(stencil, stencil.getNodeToParentTransform());
    // A stencil without any area hides every point. Only the bounds are compared, so a point in
    // the empty corner of a round stencil counts as shown.
    return !bounds || !bounds->containsPoint(clipping->convertToNodeSpace(worldPoint));
}

}  // namespace

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

Widget::Widget() = default;
Widget::~Widget() = default;

bool Widget::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    // Fades and tints of a widget reach the pictures it is made of.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// --- states --------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled)
{
    // This also overwrites a look chosen earlier with setBright.
    _enabled = enabled;
    setBright(enabled);
}

bool Widget::isEnabledInHierarchy() const
{
    for (const Node* node = this; node; node = node->getParent())
        if (const auto* widget = dynamic_cast<const Widget*>(node); widget && !widget->_enabled)
            return false;
    return true;
}

void Widget::setBright(bool bright)
{
    _bright = bright;
    updateLook();
}

void Widget::setHighlighted(bool highlighted)
{
    // onTouchMoved calls this for each movement; the early return keeps the look hooks from
    // running again when nothing changed.
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    updateLook();
}

void Widget::updateLook()
{
    // The disabled look wins over the pressed one. _highlighted is kept meanwhile, so a widget
    // made bright again during a press shows the pressed look.
    if (!_bright)
        onPressStateChangedToDisabled();
    else if (_highlighted)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

// --- touches -------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled)
{
    // Without this check a second call with true would register another listener and lose the
    // pointer to the first.
    if (enabled == _touchEnabled)
        return;
    _touchEnabled = enabled;
    if (!enabled) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener = nullptr;
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    // The swallow setting may have been chosen while no listener existed, so it is handed over
    // here.
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::setSwallowTouches(bool swallow)
{
    _swallowTouches = swallow;
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    // The point is brought into the widget's own space, so the rectangle starts at the origin and
    // needs no allowance for position, scale or rotation.
    return Rect{Vec2{}, _contentSize}.containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isInsideClippingAncestors(const Vec2& worldPoint) const
{
    for (const Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent())
        if (clipHides(*ancestor, worldPoint))
            return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    // Cleared before any test, so a yield during the previous touch cannot cancel this one.
    _touchYielded = false;
    _touchBeganPosition = touch->getLocation();
    if (!isVisibleInHierarchy() || !isEnabledInHierarchy() || !isTouchPointInside(_touchBeganPosition))
        return false;
    RefPtr<Widget> keepAlive(this);  // a callback may remove the widget
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    RefPtr<Widget> keepAlive(this);
    _touchMovePosition = touch->getLocation();
    // Dragging off the widget drops the pressed look and dragging back restores it, unless the
    // touch was yielded.
    setHighlighted(!_touchYielded && isTouchPointInside(_touchMovePosition));
    // Comes after the highlight is set, so an enclosing widget that takes the touch over here has
    // the last word on the look.
    propagateTouchEvent(TouchEventType::MOVED, touch);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    // The enclosing widgets hear the release before it is judged below, so one that yields the
    // touch even now turns it into CANCELED and no click follows.
    propagateTouchEvent(TouchEventType::ENDED, touch);
    const bool inside = !_touchYielded && isTouchPointInside(_touchEndPosition);
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    cancelUpEvent();
}

void Widget::releaseUpEvent()
{
    dispatchTouchEvent(TouchEventType::ENDED);
    // Read only after ENDED was dispatched, so a touch callback that replaces or clears the click
    // callback affects this very click. The copy keeps the function alive while it runs.
    if (ClickCallback click = _clickCallback)
        click(this);
}

void Widget::cancelUpEvent() { dispatchTouchEvent(TouchEventType::CANCELED); }

void Widget::dispatchTouchEvent(TouchEventType type)
{
    // A copy: the callback may replace itself.
    if (TouchEventCallback callback = _touchEventCallback)
        callback(this, type);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch)
{
    if (!_propagateTouchEvents)
        return;
    if (Widget* parent = getParentWidget())
        parent->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    // Only the sender's propagate setting is consulted, in propagateTouchEvent; a widget passing
    // the event on does not look at its own. The sender stays the widget that was touched, however
    // far up the event travels.
    if (Widget* parent = getParentWidget())
        parent->interceptTouchEvent(type, sender, touch);
}

void Widget::yieldTouchToParent()
{
    // Holds until the next touch begins, so later moves cannot bring the pressed look back.
    _touchYielded = true;
    setHighlighted(false);
}

Widget* Widget::getParentWidget() const
{
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* widget = dynamic_cast<Widget*>(node))
            return widget;
    return nullptr;
}

// --- size ----------------------------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    // Has to change before setContentSize, which reads it. For example, a text of 80 by 20 with no
    // custom size passes 80 by 20 when adaptation goes off, and that becomes its custom size.
    _ignoreSize = ignore;
    // Without a size of its own the widget keeps the one it shows now.
    setContentSize(!ignore && _customSize.empty() ? _contentSize : _customSize);
}

void Widget::setContentSize(const Size& size)
{
    // Stored even while adaptation is on, so the size is there when adaptation goes off. It is
    // stored first because the base getVirtualRendererSize returns it.
    _customSize = size;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::rendererSizeChanged()
{
    // Calls the Node version directly, since the widget's own setContentSize would overwrite
    // _customSize with the natural size.
    if (_ignoreSize)
        Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

Node* Widget::getVirtualRenderer() { return this; }

Size Widget::getVirtualRendererSize() const { return _customSize; }

}  // namespace stage::ui
