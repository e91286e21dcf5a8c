/*
 * Drags the owner in its parent's space and tests world points of it against the target polygons.
 * The first move of a drag saves the z-order and start position, then _moveType picks how the
 * owner follows and what is reported. Both saved values are optionals: an empty one means there is
 * nothing to restore or to fly back to. A spring-back miss finishes late, through a flight and a
 * timer of equal length, before the cancel event goes out.
 */
#include "component/TouchMoveComponent.h"

#include "component/PolygonHelp.h"

#include "input/Touch.h"
#include "scene/Node.h"
#include "time/Actions.h"

#include <algorithm>

using stage::Node;
using stage::Vec2;

namespace {
const char* const kSpringBackTimer = "bakeToStartEnd";
constexpr float kSpringBackPeriod = 0.3f;

// A world point in the node's parent's space (the world itself for a node without parent).
Vec2 inParentSpace(const Node* node, Vec2 world)
{
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}
}  // namespace

DYN_REGISTER_CLASS(TouchMoveComponent);

TouchMoveComponent* TouchMoveComponent::create() { return stage::makeAutoreleased<TouchMoveComponent>(); }

void TouchMoveComponent::setMoveType(int type)
{
    // Checked before the cast, since the switches on _moveType have no default branch; this relies
    // on the enum running without gaps from 0 to 3.
    if (type >= MOVE_SPRING_BACK && type <= MOVE_FREE)
        _moveType = static_cast<MoveComponentType>(type);
}

// --- targets -------------------------------------------------------------------------------------------

void TouchMoveComponent::setTargets(const std::vector<ZqPolygon*>& targets)
{
    _targets.assign(targets.begin(), targets.end());
    // Null entries go here because the searches below call each target unchecked;
    // setTarget(nullptr) therefore leaves an empty list.
    std::erase(_targets, nullptr);
}

void TouchMoveComponent::setTarget(ZqPolygon* target) { setTargets({target}); }

void TouchMoveComponent::removeTargets(int index)
{
    // Later targets move down by one, so indices reported before the removal no longer fit them.
    if (index >= 0 && index < static_cast<int>(_targets.size()))
        _targets.erase(_targets.begin() + index);
}

void TouchMoveComponent::removeTargets(ZqPolygon* target)
{
    if (auto it = std::find(_targets.begin(), _targets.end(), target); it != _targets.end())
        _targets.erase(it);
}

int TouchMoveComponent::getTargetIndex(const Vec2& worldPoint) const
{
    for (size_t i = 0; i < _targets.size(); ++i)
        if (_targets[i]->containsPoint(worldPoint))
            return static_cast<int>(i);
    return -1;
}

int TouchMoveComponent::targetHoldingAll(const std::vector<Vec2>& worldPoints) const
{
    // An empty list of points fits the first target, as isPolygonInPolygon is true for no points.
    for (size_t i = 0; i < _targets.size(); ++i)
        if (PolygonHelp::isPolygonInPolygon(worldPoints, _targets[i]->getPolygonPoits()))
            return static_cast<int>(i);
    return -1;
}

Vec2 TouchMoveComponent::getCheckPointInPoints(const Vec2& position)
{
    Node* owner = getOwner();
    if (!owner)
        return {};
    const stage::Size size = owner->getContentSize();
    // A check point of (0.5, 0.5) on a 100 x 60 owner is (50, 30) in its own space; for the
    // owner's present position the offset added below is zero.
    const Vec2 checkPoint = owner->convertToWorldSpace({_checkPoint.x * size.width, _checkPoint.y * size.height});
    return checkPoint + (position - owner->getPosition());
}

// Needs an owner: checkInlimit and the touch handlers test for one first.
int TouchMoveComponent::targetUnderCheckPoint() { return getTargetIndex(getCheckPointInPoints(getOwner()->getPosition())); }

bool TouchMoveComponent::checkInlimit() { return getOwner() && targetUnderCheckPoint() >= 0; }

// --- z-order -------------------------------------------------------------------------------------------

void TouchMoveComponent::liftForDrag()
{
    Node* owner = getOwner();
    // Runs on every move but saves only while nothing is kept; otherwise the second move would
    // store 500 as the old z-order.
    if (_brintTop && !_oldZOrder) {
        _oldZOrder = owner->getLocalZOrder();
        owner->setLocalZOrder(kDragZOrder);
    }
    // Kept across drags, so a later spring-back goes to the same place and not to where the last
    // drag began.
    if (!_startPosition)
        _startPosition = owner->getPosition();
}

void TouchMoveComponent::putOnTop()
{
    // liftForDrag lifts once per saved z-order; this lifts again if the z-order was changed during
    // the drag.
    if (_brintTop && getOwner()->getLocalZOrder() != kDragZOrder)
        getOwner()->setLocalZOrder(kDragZOrder);
}

void TouchMoveComponent::restoreZOrder()
{
    if (_oldZOrder && getOwner())
        getOwner()->setLocalZOrder(*_oldZOrder);
    _oldZOrder.reset();
}

// --- touches -------------------------------------------------------------------------------------------

bool TouchMoveComponent::touchBeganLis(stage::Touch* touch, stage::Event*)
{
    // isPointInNode is false for a null node, so without an owner the touch is refused.
    if (!isPointInNode(getOwner(), touch->getLocation()))
        return false;
    _touching = true;
    stopRestTimer();
    _locationPoint = touch->getLocation();
    dispatcherEvent(ComponentTouchBegan);
    return true;
}

void TouchMoveComponent::touchMoveLis(stage::Touch* touch, stage::Event*)
{
    Node* owner = getOwner();
    if (!owner)
        return;
    liftForDrag();
    // Both points are converted before subtracting, because the owner's position lives in the
    // parent's space: under a parent scaled by 2, a finger step of 10 points moves the owner by 5.
    const Vec2 step = inParentSpace(owner, touch->getLocation()) - inParentSpace(owner, touch->getPreviousLocation());
    _moving = step.length() > kMoveStep;
    watchRest(_moving, [this](float dt) { checkTouchMove(dt); });
    _locationPoint = touch->getLocation();

    switch (_moveType) {
    case MOVE_INSIDE_TARGETS: moveInsideTargets(touch); break;
    case MOVE_TRACK_TARGET:
        owner->setPosition(inParentSpace(owner, touch->getLocation()));
        dispatcherEventWithData(ComponentTouchMoveInRect, targetUnderCheckPoint());
        break;
    case MOVE_SPRING_BACK:
    case MOVE_FREE:
        putOnTop();
        owner->setPosition(owner->getPosition() + step);
        dispatcherEventWithData(ComponentTouchMove, touch->getDelta());
        break;
    }
}

void TouchMoveComponent::checkTouchMove(float)
{
    if (!_moving)
        dispatcherEvent(ComponentTouchMoveStand);
}

void TouchMoveComponent::moveInsideTargets(stage::Touch* touch)
{
    Node* owner = getOwner();
    const Vec2 wanted = inParentSpace(owner, touch->getLocation());
    int index;
    if (!_checkPolygon) {
        index = getTargetIndex(getCheckPointInPoints(wanted));
    } else {
        // The polygon as it would stand with the owner's centre under the finger.
        const Vec2 shift = owner->convertToNodeSpace(touch->getLocation()) - Vec2(owner->getContentSize()) * 0.5f;
        // A copy, so that the shift does not build up in the check polygon from move to move.
        std::vector<Vec2> moved = _checkPolygon->getPolygonPoits();
        for (Vec2& point : moved)
            point += shift;
        index = targetHoldingAll(PolygonHelp::convertoWordPoints(owner, moved));
    }
    if (index >= 0) {
        owner->setPosition(wanted);
        dispatcherEventWithData(ComponentTouchMove, touch->getDelta());
    }
    // Sent even when no target fits and the owner stayed where it was.
    dispatcherEventWithData(ComponentTouchMoveALL, touch->getDelta());
}

void TouchMoveComponent::touchEndLis(stage::Touch*, stage::Event*)
{
    _touching = false;
    stopRestTimer();
    if (!getOwner())
        return;
    switch (_moveType) {
    case MOVE_SPRING_BACK: {
        const int index = targetUnderCheckPoint();
        if (index < 0) {
            // No end event here: bakeToStartEnd reports the cancel once the flight is over.
            backToStart();
            return;
        }
        _oldZOrder.reset();  // it stays on top where it landed
        dispatcherEventWithData(ComponentTouchEnd, index);
        break;
    }
    case MOVE_TRACK_TARGET: {
        const int index = targetUnderCheckPoint();
        // A miss keeps the saved z-order, so the next drag does not record 500 in its place.
        if (index >= 0)
            _oldZOrder.reset();
        dispatcherEventWithData(ComponentTouchEnd, index);
        break;
    }
    case MOVE_INSIDE_TARGETS:
    case MOVE_FREE:
        _oldZOrder.reset();
        dispatcherEvent(ComponentTouchEnd);
        break;
    }
}

void TouchMoveComponent::touchCanceLis(stage::Touch*, stage::Event*)
{
    _touching = false;
    stopRestTimer();
    if (_moveType == MOVE_SPRING_BACK) {
        backToStart();
        return;
    }
    // The other types stay where the drag left them and just get their z-order back.
    restoreZOrder();
    dispatcherEvent(ComponentTouchCancle);
}

// --- spring-back ---------------------------------------------------------------------------------------

void TouchMoveComponent::backToStart()
{
    Node* owner = getOwner();
    if (!owner || !_startPosition)
        return;
    owner->stopActionByTag(kSpringBackTag);
    stage::Action* flight = stage::EaseElasticOut::create(stage::MoveTo::create(kSpringBackTime, *_startPosition), kSpringBackPeriod);
    flight->setTag(kSpringBackTag);
    owner->runAction(flight);
    // A second miss before the first flight is over starts the wait anew.
    unSchedule(kSpringBackTimer);
    // Lasts as long as the flight; the old z-order returns only then, so the piece stays lifted on
    // its way back.
    scheduleOnce([this](float dt) { bakeToStartEnd(dt); }, kSpringBackTimer, kSpringBackTime);
}

void TouchMoveComponent::bakeToStartEnd(float)
{
    restoreZOrder();
    if (Node* owner = getOwner(); owner && _startPosition) {
        // The flight's last step would still add its own remainder to the exact position.
        owner->stopActionByTag(kSpringBackTag);
        owner->setPosition(*_startPosition);
    }
    dispatcherEvent(ComponentTouchCancle);
}
