#pragma once
// The scene-graph node: a transform, a colour, children in z-order, components, and the hooks of
// its life on stage. Everything drawn or touched is a node.

#include "core/Color.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {

class Action;
class ActionManager;
class Component;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy -------------------------------------------------------------------------
    // Children are kept sorted by local z-order; equal z-orders keep their order of arrival
    // (addChild or a z-order change counts as arriving).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);

    Node* getParent() const { return _parent; }
    const std::vector<Node*>& getChildren() const;  // in drawing order
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first, pre-order, in drawing order: this node first, then its subtree.
    Node* findNodeByName(const std::string& name);
    // Calls `visitor` on this node and every descendant, depth first; stops when it returns true.
    bool enumerateNodes(const std::function<bool(Node*)>& visitor);
    Scene* getScene() const;  // the scene this node is in, if any

    // --- identity ----------------------------------------------------------------------------
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object) { _userObject = object; }

    // --- geometry ----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2{x, _position.y}); }
    void setPositionY(float y) { setPosition(Vec2{_position.x, y}); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height}; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // When set, the position places the node's lower-left corner instead of its anchor point;
    // the anchor stays the pivot of rotation and scale.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
    void setScaleY(float scaleY) { setScale(_scaleX, scaleY); }
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees clockwise. The rotation sets both rotation skew angles; turning the x and y axes by
    // different angles skews the node.
    void setRotation(float degrees) { setRotationSkew(degrees, degrees); }
    float getRotation() const { return _rotationSkewX; }
    void setRotationSkewX(float degrees) { setRotationSkew(degrees, _rotationSkewY); }
    void setRotationSkewY(float degrees) { setRotationSkew(_rotationSkewX, degrees); }
    float getRotationSkewX() const { return _rotationSkewX; }
    float getRotationSkewY() const { return _rotationSkewY; }
    // Stored x and y turns (not drawn: the renderer is flat) and the z turn, which is the rotation.
    void setRotation3D(const Vec3& rotation);
    Vec3 getRotation3D() const { return {_rotation3DX, _rotation3DY, _rotationSkewX}; }
    // Shear in degrees along x and y.
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // The rectangle the node's content covers, in its parent's space.
    Rect getBoundingBox() const;

    // --- transforms --------------------------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    // World points to and from the node's space, whose origin is its lower-left corner ...
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // ... or its anchor point ("AR": anchor relative).
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- appearance --------------------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and every ancestor visible.
    bool isVisibleInHierarchy() const;

    // Opacity and colour cascade: a node's displayed value is its own times its parent's
    // displayed value when cascading is on for the parent.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- life on stage -----------------------------------------------------------------------
    // entered → entering transition finished → ... → leaving transition started → exited → cleaned up.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- actions and timers (they wait while the node is not running) ----------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate().
    virtual void update(float delta) {}
    // A timer under `key`: every `interval` seconds (0: every frame), `repeat` extra times after
    // the first (kRepeatForever for endless), the first after `delay`.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses this node's timers, actions and event listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- components --------------------------------------------------------------------------
    // Components are looked up by name; adding a second component of the same name fails.
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    bool removeComponent(Component* component);
    void removeAllComponents();
    const std::vector<Component*>& getComponents() const;

    // --- drawing -----------------------------------------------------------------------------
    // Draws the subtree: children with negative z-order, this node, the rest.
    // `parentTransform` maps the parent's space to the target's design space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws the subtree into whatever target the director's renderer is drawing to, with this
    // node's parent space taken as the target's space (used between RenderTexture begin and end).
    void visit();
    // Draws this node alone; `transform` maps its space to the target's design space.
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}

    int getLocalZOrder() const { return _localZOrder; }
    virtual void setLocalZOrder(int z);
    // Arrival stamp that breaks z-order ties.
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    Node();  // use create(); public so makeAutoreleased and subclasses can construct

protected:
    void sortAllChildren() const;
    void setRotationSkew(float degreesX, float degreesY);
    void markTransformDirty() { _transformDirty = true; }
    // Cascading helpers for subclasses that add their own children-like content.
    void propagateOpacityToChildren();
    void propagateColorToChildren();

    std::string _name;
    int _tag = INVALID_TAG;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    float _scaleX = 1, _scaleY = 1;
    float _rotationSkewX = 0, _rotationSkewY = 0;
    float _rotation3DX = 0, _rotation3DY = 0;
    float _skewX = 0, _skewY = 0;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    bool _visible = true;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacity = false, _cascadeColor = false;

    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;  // each retained
    mutable bool _childrenDirty = false;     // needs sorting

    std::vector<Component*> _components;  // each retained
    bool _running = false;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
};

}  // namespace stage
