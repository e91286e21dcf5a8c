/*
 * Keeps the food pictures and their darker copies under two inverted clipping nodes, whose stencil
 * layers start empty and collect the bites. A touch that began on a listed food picture ends by
 * adding one bite to both layers at the same point. A repeating check renders the node and counts
 * what is left; the first count becomes the total that later counts are measured against. init has
 * to run before pictures are added, and CloneSprite copies only the food listed by the time it is
 * called.
 */
#include "EatSprite.h"

#include "CheckEatPercent.h"

#include "audio/SimpleAudioEngine.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "io/Image.h"
#include "particles/ParticleSystem.h"
#include "scene/ClippingNode.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

namespace {

stage::Color3B darker(const stage::Color3B& color)
{
    // The factor is below 1, so the product fits the byte again; a channel of 99 gives 79.2 and is
    // stored as 79.
    auto channel = [](uint8_t value) { return static_cast<uint8_t>(value * EatSprite::kRimDarkening); };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

stage::ClippingNode* invertedClip(stage::Node* stencil)
{
    stage::ClippingNode* clip = stage::ClippingNode::create(stencil);
    clip->setInverted(true);
    // With a threshold the stencil works by the alpha of its pixels, so a bite cuts the shape of
    // its picture and not its whole rectangle.
    clip->setAlphaThreshold(EatSprite::kClipAlphaThreshold);
    return clip;
}

}  // namespace

EatSprite* EatSprite::create() { return stage::makeAutoreleased<EatSprite>(); }

EatSprite::EatSprite() = default;

// The node's own teardown cancels the status check and unregisters the listener.
EatSprite::~EatSprite() = default;

bool EatSprite::init()
{
    if (!Node::init())
        return false;
    // checkEatStatus renders an area of this size, so the window's size also bounds what is
    // measured.
    setContentSize(stage::Director::getInstance()->getWinSize());
    setAnchorPoint({0, 0});
    setIgnoreAnchorPointForPosition(false);
    setPosition(0, 0);

    maskLayer = stage::Layer::create();
    upperClip = invertedClip(maskLayer);
    addChild(upperClip, kUpperClipZOrder);

    downMaskLayer = stage::Layer::create();
    lowerClip = invertedClip(downMaskLayer);
    addChild(lowerClip, kLowerClipZOrder);
    return true;
}

void EatSprite::addSprite(stage::Sprite* sprite)
{
    if (!sprite)
        return;
    // Only pictures in this list can be touched or copied by CloneSprite; those from addDownSprite
    // never enter it.
    foodSprites.emplace_back(sprite);
    upperClip->addChild(sprite);
}

void EatSprite::addDownSprite(stage::Sprite* sprite)
{
    if (!sprite)
        return;
    sprite->setColor(darker(sprite->getColor()));
    lowerClip->addChild(sprite);
}

void EatSprite::CloneSprite()
{
    for (const stage::RefPtr<stage::Sprite>& food : foodSprites) {
        stage::SpriteFrame* frame = food->getSpriteFrame();
        stage::Sprite* copy = frame ? stage::Sprite::createWithSpriteFrame(frame) : nullptr;
        if (!copy)
            continue;
        // The food's local placement can be reused as it is because both clipping nodes sit
        // untransformed under this node. The copy is a snapshot: food moved or recoloured later
        // leaves it unchanged.
        copy->setPosition(food->getPosition());
        copy->setRotation(food->getRotation());
        copy->setScaleX(food->getScaleX());
        copy->setScaleY(food->getScaleY());
        copy->setAnchorPoint(food->getAnchorPoint());
        copy->setFlippedX(food->isFlippedX());
        copy->setFlippedY(food->isFlippedY());
        copy->setColor(darker(food->getColor()));
        lowerClip->addChild(copy, food->getLocalZOrder());
    }
}

stage::Sprite* EatSprite::findFoodAt(stage::Vec2 worldPoint) const
{
    for (const stage::RefPtr<stage::Sprite>& food : foodSprites) {
        const stage::Size& size = food->getContentSize();
        // Converting the point into the picture's own space undoes its position, rotation and
        // scale, so the unscaled content size is the right rectangle to test.
        if (stage::Rect(0, 0, size.width, size.height).containsPoint(food->convertToNodeSpace(worldPoint)))
            return food;
    }
    return nullptr;
}

bool EatSprite::onTouchBegin(stage::Touch* touch, stage::Event*)
{
    // Refusing the touch here also means that onTouchEnded is not called for it, so no bite
    // follows.
    if (!enable || !findFoodAt(touch->getLocation()))
        return false;
    throwCrumbs(touch->getLocation());
    if (biteCallback)
        biteCallback(touch->getLocation());
    return true;
}

void EatSprite::throwCrumbs(stage::Vec2 worldPoint)
{
    // Crumbs go to the parent and not to this node, so the clips do not cut them and
    // checkEatStatus does not count them.
    stage::Node* parent = getParent();
    stage::ParticleSystem* crumbs = parent ? stage::ParticleSystem::create(biteParticle) : nullptr;
    if (!crumbs)
        return;
    // Spent crumbs leave the tree instead of piling up one node per bite.
    crumbs->setAutoRemoveOnFinish(true);
    crumbs->setPosition(parent->convertToNodeSpace(worldPoint));
    parent->addChild(crumbs, kBiteParticleZOrder);
}

void EatSprite::onTouchEnded(stage::Touch* touch, stage::Event*)
{
    stage::SimpleAudioEngine::getInstance()->playEffect(biteSound, false, 1.0f, 0.0f, 1.0f);
    const stage::Vec2 point = convertToNodeSpace(touch->getLocation());
    addBite(maskLayer, point, 1.0f);
    // Both bites share a centre: a picture 100 wide opens 100 above but 85 below, which leaves 7.5
    // of darker food on either side.
    addBite(downMaskLayer, point, kRimBiteScale);
}

void EatSprite::addBite(stage::Layer* stencil, stage::Vec2 point, float scale)
{
    // Without its picture a bite makes no hole.
    stage::Sprite* bite = stage::Sprite::create(biteImage);
    if (!bite)
        return;
    bite->setPosition(point);
    bite->setScale(scale);
    stencil->addChild(bite);
}

void EatSprite::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    // The listener is built once and kept, so entering the scene again only registers it anew.
    if (!listener) {
        listener = stage::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](stage::Touch* touch, stage::Event* event) { return onTouchBegin(touch, event); };
        listener->onTouchEnded = [this](stage::Touch* touch, stage::Event* event) { onTouchEnded(touch, event); };
    }
    stage::EventDispatcher* dispatcher = getEventDispatcher();
    // Removing first keeps the listener from being registered twice.
    dispatcher->removeEventListener(listener);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    if (checkEnable)
        scheduleStatusCheck();
}

void EatSprite::onExitTransitionDidStart()
{
    // Touches stop as soon as the exit transition starts, while the node is still on screen.
    if (listener)
        getEventDispatcher()->removeEventListener(listener);
    Node::onExitTransitionDidStart();
}

void EatSprite::scheduleStatusCheck()
{
    schedule([this](float dt) { checkEatStatus(dt); }, kStatusInterval, kStatusKey);
}

void EatSprite::reset()
{
    maskLayer->removeAllChildren();
    downMaskLayer->removeAllChildren();
    // This drops every callback scheduled on the node, not just the status check, which is why the
    // check is scheduled again below.
    unscheduleAllCallbacks();
    totalCount = 0;
    remainCount = 0;
    if (checkEnable)
        scheduleStatusCheck();
}

void EatSprite::checkEatStatus(float)
{
    // The timer keeps running while the food is disabled, but nothing is measured, so the total
    // may be taken later than the first tick.
    if (!enable)
        return;
    const stage::Size& size = getContentSize();
    const uint64_t count = calcute(CheckEatPercent::renderNodes({this}, {size.width, size.height}));
    if (totalCount == 0) {
        // Zero stands for "not measured yet" and the total is also a divisor, so an empty first
        // picture is stored as 1.
        totalCount = count == 0 ? 1 : count;
        return;
    }
    remainCount = count;
    if (statusCallback)
        statusCallback(getEatPercentage());
}

uint64_t EatSprite::calcute(const stage::Image& image) { return CheckEatPercent::countVisiblePixels(image); }

float EatSprite::getEatPercentage() const
{
    // Nothing measured yet: nothing eaten.
    return totalCount == 0 ? 0.0f : CheckEatPercent::eatenShare(remainCount, totalCount);
}
