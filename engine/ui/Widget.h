#pragma once
// The base of every widget: a node that can take touches on its content rectangle and report them
// as began / moved / ended / canceled, with enabled, bright (the disabled look) and highlighted
// (pressed) states.
//
// Touches: setTouchEnabled(true) registers a one-by-one listener with scene-graph priority, so the
// widget drawn on top hears a touch first; it swallows what it takes unless told otherwise. A
// widget takes a touch that begins inside its content rectangle, where no clipping ancestor hides
// it, while it and all its ancestors are visible and every widget among them is enabled. A release
// inside gives ENDED (then the click callback); a release outside, a cancel, or a drag that an
// enclosing scroll view took over gives CANCELED.
//
// Each event is also offered to the nearest enclosing widget (interceptTouchEvent), so a scroll view
// can scroll when a drag starts on a button inside it.

#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Node.h"
#include "ui/EdgeAnchor.h"

#include <functional>
#include <optional>

namespace stage {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace stage

namespace stage::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture comes from: a file (asset path) or a sprite-frame name in the frame cache.
    enum class TextureResType { LOCAL, PLIST };

    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- states --------------------------------------------------------------------------------
    // Disabling also shows the disabled look (not bright); enabling makes it bright again.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // This widget and every widget above it enabled.
    bool isEnabledInHierarchy() const;
    // Not bright: the disabled look, whatever the enabled state.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    // Pressed: set while a touch that began on the widget stays on it.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // --- touches -------------------------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether events are offered to the enclosing widgets (on by default).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // An empty callback removes the old one.
    void addTouchEventListener(const TouchEventCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }

    // The world point lies in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // No clipping ancestor (a clipping layout or scroll view, a clipping node's stencil bounds)
    // hides the world point. Inverted clipping nodes are not taken into account.
    bool isInsideClippingAncestors(const Vec2& worldPoint) const;

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // The hooks the listener calls; subclasses extend them and decide whether to take a touch.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // An enclosing widget hears what happens to `sender`'s touch. By default it passes it on up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // An enclosing widget has taken the present touch over: no pressed look, and its release is
    // CANCELED.
    void yieldTouchToParent();

    // --- size and pictures ---------------------------------------------------------------------
    // With adaptation on (the default for picture and text widgets) the content size is the
    // picture's or the text's; with it off the content size is the last one given to
    // setContentSize (or, without one, the size it has when adaptation goes off) and the picture is
    // stretched to it.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    // The node that shows the widget's picture or text; the widget itself when it has none.
    virtual Node* getVirtualRenderer();
    // The natural size of what the widget shows.
    virtual Size getVirtualRendererSize() const;

    // --- re-layout -----------------------------------------------------------------------------
    // How the widget follows its parent's size; applied by relayoutEdgeAnchors.
    void setEdgeAnchor(const EdgeAnchor& anchor) { _edgeAnchor = anchor; }
    void clearEdgeAnchor() { _edgeAnchor.reset(); }
    const std::optional<EdgeAnchor>& getEdgeAnchor() const { return _edgeAnchor; }

    Widget();  // use create()

protected:
    // Touch ENDED inside: the touch callback, then the click callback.
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void dispatchTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    // The nearest ancestor that is a widget.
    Widget* getParentWidget() const;
    bool isTouchPointInside(const Vec2& worldPoint) const { return hitTest(worldPoint) && isInsideClippingAncestors(worldPoint); }

    // The look follows bright and highlighted; subclasses switch their pictures here.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void updateLook();
    // The content size changed: subclasses lay out their pictures again.
    virtual void onSizeChanged() {}
    // A picture or text of another natural size was loaded.
    void rendererSizeChanged();

    bool _ignoreSize = false;
    Size _customSize;

private:
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _touchYielded = false;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    TouchEventCallback _touchEventCallback;
    ClickCallback _clickCallback;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
    std::optional<EdgeAnchor> _edgeAnchor;
};

}  // namespace stage::ui
