/*
 * Ready-made movements for bringing nodes on screen, sending them off and drawing attention to
 * them. The entrances mostly share one path: setStartPostion puts the node just outside the
 * visible area, then runThenCall runs an eased move to the target and the optional callback.
 * Positions are given in the parent's space, and edges are worked out in world space. The
 * functions keep no state; running work lives in actions and listeners attached to the node.
 */
#include "ActionHelper.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "time/Actions.h"

#include <algorithm>

using namespace stage;

namespace {

Vec2 parentToWorld(Node* node, const Vec2& point)
{
    // A node without a parent has its position taken as world coordinates already; worldToParent
    // follows the same rule, so the two undo each other.
    return node->getParent() ? node->getParent()->convertToWorldSpace(point) : point;
}

Vec2 worldToParent(Node* node, const Vec2& world)
{
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

// Replaces the coordinate of `world` that the direction changes by the off-screen value;
// false for a value that is no direction.
bool moveOffScreen(Node* node, Vec2& world, ActionHelper::ShowDirection direction)
{
    Director* director = Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    // The anchor decides how far the position must go for the whole node to clear the edge. With
    // origin 0, a visible height of 960, a node height of 100 and anchor 0.5, the top case gives
    // 1010, so the lower edge sits at 960; the bottom case gives -50, so the upper edge sits at 0.
    switch (direction) {
    case ActionHelper::SHOW_TOP: world.y = origin.y + visible.height + anchor.y * size.height; return true;
    case ActionHelper::SHOW_BOTTOM: world.y = origin.y - (1 - anchor.y) * size.height; return true;
    case ActionHelper::SHOW_LEFT: world.x = origin.x - (1 - anchor.x) * size.width; return true;
    case ActionHelper::SHOW_RIGHT: world.x = origin.x + visible.width + anchor.x * size.width; return true;
    }
    return false;
}

}  // namespace

void ActionHelper::runThenCall(Node* node, ActionInterval* movement, const std::function<void()>& callback)
{
    // An empty callback puts null in the second place instead of a CallFunc.
    node->runAction(Sequence::create(movement, callback ? CallFunc::create(callback) : nullptr));
}

void ActionHelper::setStartPostion(Node* node, Vec2 target, ShowDirection direction)
{
    if (!node)
        return;
    // Only one world coordinate is replaced, so the node enters in a straight line along the
    // other. A value that is no direction leaves the node at the target itself.
    Vec2 world = parentToWorld(node, target);
    moveOffScreen(node, world, direction);
    node->setPosition(worldToParent(node, world));
}

void ActionHelper::showBackOut(Node* node, Vec2 target, ShowDirection direction,
                               const std::function<void()>& callback, float duration)
{
    if (!node)
        return;
    setStartPostion(node, target, direction);
    // The ease runs slightly past the target and settles back. The node's visibility is not
    // touched here, so a hidden node stays hidden.
    runThenCall(node, EaseBackOut::create(MoveTo::create(duration, target)), callback);
}

void ActionHelper::showBackInOut(Node* node, Vec2 target, ShowDirection direction,
                                 const std::function<void()>& callback, float duration)
{
    if (!node)
        return;
    setStartPostion(node, target, direction);
    // This ease also draws back a little at the start, before the overshoot at the end.
    runThenCall(node, EaseBackInOut::create(MoveTo::create(duration, target)), callback);
}

void ActionHelper::showEaseElastic(Node* node, Vec2 target, ShowDirection direction,
                                   const std::function<void()>& callback, float duration)
{
    if (!node)
        return;
    setStartPostion(node, target, direction);
    runThenCall(node, EaseElasticOut::create(MoveTo::create(duration, target), 1.0f), callback);
}

void ActionHelper::showBezier(Node* node, Vec2 target, ShowDirection direction,
                              const std::function<void()>& callback, float duration)
{
    if (!node)
        return;
    // These starts are in the parent's space directly.
    const Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    const bool ignoresAnchor = node->isIgnoreAnchorPointForPosition();
    Vec2 start;
    // The node starts beyond a lower corner, and each direction other than left uses the right
    // one. For a 100 x 80 node with anchor 0.5, left gives (-50, -40), which puts its upper right
    // corner at the parent's origin.
    if (direction == SHOW_LEFT)
        start = ignoresAnchor ? Vec2(-size.width, -size.height)
                              : Vec2(-(1 - anchor.x) * size.width, -(1 - anchor.y) * size.height);
    else {
        const float right = Director::getInstance()->getVisibleSize().width;
        start = ignoresAnchor ? Vec2(right + size.width, -size.height)
                              : Vec2(right + anchor.x * size.width, -(1 - anchor.y) * size.height);
    }
    node->setPosition(start);
    // One point serves as both controls, midway across and 150 above the target, so the path
    // arches over. From (-50, -40) to (320, 400) it is (135, 550).
    const Vec2 control((start.x + target.x) / 2, target.y + 150);
    runThenCall(node, BezierTo::create(duration, {target, control, control}), callback);
}

void ActionHelper::showRote(Node* node, Vec2 target, ShowDirection direction,
                            const std::function<void()>& callback, float duration)
{
    if (!node)
        return;
    // Swing about the bottom edge: move the anchor there without moving the node.
    const Vec2 anchor = node->getAnchorPoint();
    // Must be read before the anchor changes, since the conversion depends on it. A 200 x 100 node
    // with anchor 0.5 at (300, 400), unscaled and unrotated, has its bottom point at (300, 350) in
    // the parent's space. The swing ends at the node's place on entry, so the node should already
    // stand at `target`.
    const Vec2 bottomWorld = node->convertToWorldSpace({node->getContentSize().width * anchor.x, 0});
    node->setAnchorPoint({anchor.x, 0});
    const Vec2 swingTarget = worldToParent(node, bottomWorld);

    setStartPostion(node, swingTarget, direction);
    node->runAction(EaseBackOut::create(MoveTo::create(duration, swingTarget)));

    const float tilt = direction == SHOW_LEFT ? 10.0f : -10.0f;
    // Two halves last 1.16 times the duration, so the rotation ends after the move. The final step
    // can then restore the position without the MoveTo overwriting it.
    const float half = 0.58f * duration;
    node->runAction(Sequence::create(RotateBy::create(half, tilt),
                                     EaseBackInOut::create(RotateBy::create(half, -tilt)),
                                     CallFunc::create([node, anchor, target] {
                                         // The two rotations cancel out, so the node is back at
                                         // its first angle when the anchor returns. Anchor and
                                         // position must change together, or the node would shift
                                         // by the distance between the two anchors.
                                         node->setAnchorPoint(anchor);
                                         node->setPosition(target);
                                     }),
                                     callback ? CallFunc::create(callback) : nullptr));
    // Shown only after it has been placed at its starting point, so a node hidden by its layout
    // does not flash at its final place.
    node->setVisible(true);
}

void ActionHelper::hide(Node* node, ShowDirection direction, const std::function<void()>& callback, bool remove,
                        float duration)
{
    if (!node)
        return;
    Vec2 world = parentToWorld(node, node->getPosition());
    // A value that is no direction sends the node to the world origin instead of past an edge.
    if (!moveOffScreen(node, world, direction))
        world = Vec2();
    node->runAction(Sequence::create(EaseExponentialIn::create(MoveTo::create(duration, worldToParent(node, world))),
                                     remove ? RemoveSelf::create() : nullptr,
                                     callback ? CallFunc::create(callback) : nullptr));
}

Action* ActionHelper::delayFunc(float delay, Node* node, const std::function<void()>& callback)
{
    if (!node)
        return nullptr;
    // The wait belongs to the node, so stopping the node's actions cancels the callback. The
    // returned action lets a caller cancel just this one.
    return node->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(callback)));
}

void ActionHelper::showTitle(Node* node, ShowDirection direction)
{
    if (!node)
        return;
    // The current position is the target, so the title must be in its final place before the call.
    // The touch listener is added only in the callback, so touches during the entrance do not
    // dismiss it.
    showBackInOut(node, node->getPosition(), direction, [node] {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [node, listener](Touch*, Event*) {
            // Removed first, so a second touch cannot start another exit while the title slides
            // out. There is no test of the touch position: a touch anywhere counts, and returning
            // false leaves it unclaimed for other listeners.
            node->getEventDispatcher()->removeEventListener(listener);
            hide(node, SHOW_RIGHT, nullptr, true, 0.8f);
            return false;
        };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }, 1.1f);
    node->setVisible(true);
}

ActionInterval* ActionHelper::getScaleBtnAction()
{
    // Squashes height and width in turn, by less each time, over 0.58 s in all. The scales are
    // absolute, so this suits nodes whose normal scale is 1.
    return Sequence::create(ScaleTo::create(0.13f, 1.0f, 0.9f), ScaleTo::create(0.11f, 0.92f, 1.0f),
                            ScaleTo::create(0.1f, 1.0f, 0.96f), ScaleTo::create(0.09f, 0.98f, 1.0f),
                            ScaleTo::create(0.08f, 1.0f, 0.99f), ScaleTo::create(0.07f, 0.99f, 1.0f));
}

ActionInterval* ActionHelper::createUpDownPrompt()
{
    // The two moves cancel out, so the node does not drift over many 0.7 s rounds. It runs until
    // stopped, and a stop midway leaves the node off its starting height.
    return RepeatForever::create(Sequence::create(MoveBy::create(0.35f, {0, 10}), MoveBy::create(0.35f, {0, -10})));
}

ActionInterval* ActionHelper::createRoteAction(float angle, float duration)
{
    // The middle turn covers twice the angle in twice the time, which keeps the speed even. With
    // angle 10 and duration 0.1, a round takes 0.4 s and both take 0.8 s. The node ends at
    // rotation 0, whatever it had before.
    return Repeat::create(Sequence::create(RotateTo::create(duration, angle), RotateTo::create(2 * duration, -angle),
                                           RotateTo::create(duration, 0)),
                          2);
}

void ActionHelper::runMoveHideAction(Node* node, const Vec2& from, const Vec2& to, float duration)
{
    if (!node)
        return;
    node->setPosition(from);
    // MoveTo leaves the node at `to`, so Place must bring it back at the start of each round. The
    // node then stays hidden for 2.7 s between passes.
    node->runAction(RepeatForever::create(Sequence::create(Place::create(from), Show::create(),
                                                           MoveTo::create(duration, to), Hide::create(),
                                                           DelayTime::create(2.7f))));
}

void ActionHelper::runBezierMoveHideAction(Node* node, const Vec2& from, const Vec2& to, float duration)
{
    if (!node)
        return;
    node->setPosition(from);
    // The loop below hides and shows by opacity alone, which cannot reveal a node whose visible
    // flag is off.
    node->setVisible(true);
    // The arch rises from the higher end: from (100, 200) to (300, 100) the control point is (200,
    // 360).
    const Vec2 control((from.x + to.x) / 2, std::max(from.y, to.y) + 160);
    // Fades of zero length switch the opacity at once. Place comes before the switch to 255, so
    // the jump back to the start is not seen.
    node->runAction(RepeatForever::create(Sequence::create(Place::create(from), FadeTo::create(0, 255),
                                                           BezierTo::create(duration, {to, control, control}),
                                                           FadeTo::create(0, 0), DelayTime::create(2.7f))));
}
