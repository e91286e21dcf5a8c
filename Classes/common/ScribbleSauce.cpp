/*
 * Turns touch positions into brush stamps rendered on an off-screen texture. The handlers
 * installed by init() pass world points to paint(): one point when a touch begins, an interpolated
 * run when it moves. Both paint() overloads end in stampEach(), which converts each point to node
 * space and renders it. Brush, colour and scale are read at the moment of painting, so changing
 * them affects later stamps and leaves earlier ones alone.
 */
#include "ScribbleSauce.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

using stage::Vec2;

ScribbleSauce::ScribbleSauce() = default;
ScribbleSauce::~ScribbleSauce() = default;

ScribbleSauce* ScribbleSauce::create(const stage::Size& size)
{
    auto* surface = new ScribbleSauce();
    if (!surface->init(size)) {
        surface->release();
        return nullptr;
    }
    surface->autorelease();
    return surface;
}

bool ScribbleSauce::init(const stage::Size& size)
{
    if (!Node::init())
        return false;
    canvasSize = size;
    setContentSize(size);
    // The casts drop fractions: a size of 100.7 by 50 gives a canvas 100 pixels wide, while the
    // content size keeps 100.7.
    canvas = stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas)
        return false;
    canvas->setPosition(Vec2{size.width / 2, size.height / 2});
    addChild(canvas);
    getEventDispatcher()->removeEventListenersForTarget(canvas);
    listenToTouches();
    return true;
}

void ScribbleSauce::listenToTouches()
{
    auto* listener = stage::EventListenerTouchOneByOne::create();
    // Touches accepted here still go on to other listeners, so the surface does not block what
    // lies beneath it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
        // Tested only when a touch begins; refusing it here keeps its later moves and its end from
        // arriving.
        if (enabel == 0)
            return false;
        // The owner hears of the touch before the painting conditions are read, so its callback
        // can set the brush or drawEnabled in time for the first dot.
        report(touch, TOUCH_BEGAN);
        if (touchBeginEnable && brush && drawEnabled)
            paint(canvas, {touch->getLocation()}, brush);
        return true;
    };
    listener->onTouchMoved = [this](stage::Touch* touch, stage::Event*) {
        // Moves are reported only while painting is possible, whereas begin, end and cancel are
        // reported regardless of drawEnabled and the brush.
        if (!drawEnabled || !brush)
            return;
        report(touch, TOUCH_MOVED);
        paint(canvas, interpolate(touch->getPreviousLocation(), touch->getLocation(), 1.0f), brush);
    };
    listener->onTouchEnded = [this](stage::Touch* touch, stage::Event*) { report(touch, TOUCH_ENDED); };
    listener->onTouchCancelled = [this](stage::Touch* touch, stage::Event*) { report(touch, TOUCH_CANCELLED); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ScribbleSauce::report(stage::Touch* touch, touchType type) const
{
    if (touchCallback)
        touchCallback(touch, type);
}

void ScribbleSauce::setBrush(stage::Sprite* sprite) { setBrush(sprite ? sprite->getTexture() : nullptr); }

void ScribbleSauce::setBrush(stage::Texture2D* texture) { brush = texture; }

void ScribbleSauce::paint(stage::RenderTexture* target, const std::vector<Vec2>& points, stage::Texture2D* texture)
{
    if (!target || !texture || points.empty())
        return;
    // One sprite serves the whole run, so tint and scale are set once and only its position
    // changes from point to point.
    stage::Sprite* stamp = stage::Sprite::createWithTexture(texture);
    stamp->setColor(drawColor);
    stamp->setScale(brushScale);
    stampEach(target, stamp, points);
}

void ScribbleSauce::paint(const Vec2& point)
{
    // drawEnabled is not consulted in either paint() overload, only in the touch handlers, so the
    // owner can paint from code while finger painting is off.
    if (canvas && brush)
        stampEach(canvas, stage::Sprite::createWithTexture(brush), {point});
}

void ScribbleSauce::stampEach(stage::RenderTexture* target, stage::Sprite* stamp, const std::vector<Vec2>& points)
{
    for (const Vec2& point : points) {
        // The conversion uses this node's space whichever target is given, so a target other than
        // the canvas also receives positions relative to this node.
        stamp->setPosition(convertToNodeSpace(point));
        // One render pass per stamp; the renderer draws at once, so nothing is left to flush.
        target->begin();
        stamp->visit();
        target->end();
        target->getSprite()->getTexture()->setAntiAliasTexParameters();
    }
}

std::vector<Vec2> ScribbleSauce::interpolate(const Vec2& from, const Vec2& to, float step) const
{
    std::vector<Vec2> points;
    const Vec2 delta = to - from;
    const float distance = std::hypot(delta.x, delta.y);
    // Not a number, or too far for a point count (no finger gets there).
    if (!(distance < static_cast<float>(std::numeric_limits<int>::max())))
        return points;
    // Counts whole units only: a distance of 5.6 gives 5, so with step 1 the points lie at 0, 1,
    // 2, 3 and 4 units. A zero distance gives 0 and the loop, with its division by distance, is
    // never entered.
    const int count = static_cast<int>(distance);
    for (int k = 0; k < count;) {
        points.push_back(from + delta * (static_cast<float>(k) / distance));
        // Truncation keeps k whole, so a step of 1.5 advances like 1. With 5 units and step 2, k
        // runs 0, 2, 4, then 6 is capped to 5 and the loop ends; the cap also keeps a huge step
        // from overflowing the int.
        const float next = std::trunc(static_cast<float>(k) + step);
        // A step that would not move k on (below one, or not a number) still advances by one
        // point, so the walk always ends.
        k = next > static_cast<float>(k) ? static_cast<int>(std::min(next, static_cast<float>(count))) : k + 1;
    }
    return points;
}

void ScribbleSauce::reset()
{
    if (canvas)
        canvas->clear(0, 0, 0, 0);
}
