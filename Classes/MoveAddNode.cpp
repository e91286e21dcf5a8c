/*
 * Samples a finger stroke at a fixed spacing and reports the samples through paintCallback. Each
 * move is measured from lastPoint and cut up by interpolate, and the last sample becomes the new
 * lastPoint, so the spacing carries over between move events. A brush and drawEnabled are both
 * needed before a move counts, while enabel is read only when a touch begins.
 */
#include "MoveAddNode.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

#include <algorithm>

using stage::Vec2;

MoveAddNode::MoveAddNode() = default;
MoveAddNode::~MoveAddNode() = default;

MoveAddNode* MoveAddNode::create(const stage::Size& size)
{
    auto* node = new MoveAddNode();
    if (!node->init(size)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool MoveAddNode::init(const stage::Size& size)
{
    const bool initialised = Node::init();
    canvasSize = size;
    setContentSize(size);
    canvas = stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    stage::EventDispatcher* dispatcher = getEventDispatcher();
    if (canvas) {
        canvas->setPosition(Vec2(size.width / 2, size.height / 2));
        addChild(canvas);
        dispatcher->removeEventListenersForTarget(canvas);
    }

    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](stage::Touch* touch, stage::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](stage::Touch* touch, stage::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](stage::Touch* touch, stage::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](stage::Touch* touch, stage::Event* event) { onTouchCancelled(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return initialised;
}

void MoveAddNode::setBrush(stage::Sprite* sprite)
{
    brush = sprite;
    if (!sprite)
        return;
    const stage::Size& size = sprite->getContentSize();
    // About two thirds of the shorter side, so neighbouring dabs overlap: a 60 by 90 brush gives
    // 39.6 - 1.5 = 38.1. A side below about 3.8 gives a spacing under 1, for which interpolate
    // returns nothing.
    brushSpacing = std::min(size.width * 0.66f, size.height * 0.66f) - 1.5f;
}

void MoveAddNode::paint(stage::RenderTexture*, const std::vector<Vec2>& points)
{
    if (paintCallback)
        paintCallback(points);
}

void MoveAddNode::paint(const Vec2& point)
{
    if (paintCallback)
        paintCallback({point});
}

std::vector<Vec2> MoveAddNode::interpolate(const Vec2& from, const Vec2& to, float step) const
{
    std::vector<Vec2> points;
    const float length = from.distance(to);
    const int end = static_cast<int>(length);
    int distance = static_cast<int>(step);
    // A step that truncates below one point would never get anywhere.
    if (distance < 1)
        return points;
    // With step 38.1 and length 100 the distances are 38 and 76; the next, 114, ends the loop. A
    // zero length never enters it, so the division by length cannot meet zero.
    for (; distance < end; distance = static_cast<int>(step + distance))
        points.push_back(from + (to - from) * (distance / length));
    return points;
}

void MoveAddNode::reset()
{
    if (canvas)
        canvas->clear(0, 0, 0, 0);
}

bool MoveAddNode::onTouchBegan(stage::Touch* touch, stage::Event*)
{
    const bool enabled = enabel != 0;
    if (enabled) {
        if (touchCallback)
            touchCallback(touch, TOUCH_BEGAN);
        if (touchBeginEnable && brush && drawEnabled)
            paint(canvas, {touch->getLocation()});
    }
    // Kept even when refusing, so the next stroke's distance counts from here.
    lastPoint = touch->getLocation();
    return enabled;
}

void MoveAddNode::onTouchMoved(stage::Touch* touch, stage::Event*)
{
    // This comes before touchCallback, so the owner hears no TOUCH_MOVED without a brush or with
    // drawing off, though the end of the stroke is still reported.
    if (!drawEnabled || !brush)
        return;
    if (touchCallback)
        touchCallback(touch, TOUCH_MOVED);
    const Vec2 location = touch->getLocation();
    // Up to 1.6 spacings (1.6² = 2.56) makes nothing yet, so a trembling finger adds nothing.
    if (lastPoint.distanceSquared(location) <= brushSpacing * brushSpacing * 2.56f)
        return;
    // With spacing 38.1 a move must exceed about 61 to get here; one of 70 yields a single point
    // at 38, and the remaining 32 count towards the next move.
    const std::vector<Vec2> points = interpolate(lastPoint, location, brushSpacing);
    if (points.empty())
        return;
    paint(canvas, points);
    // The last point, not the finger: the rest of the movement counts towards the next point.
    lastPoint = points.back();
}

void MoveAddNode::onTouchEnded(stage::Touch* touch, stage::Event*)
{
    if (touchCallback)
        touchCallback(touch, TOUCH_ENDED);
}

void MoveAddNode::onTouchCancelled(stage::Touch* touch, stage::Event*)
{
    if (touchCallback)
        touchCallback(touch, TOUCH_CANCELLED);
}
