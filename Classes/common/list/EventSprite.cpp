/*
 * Turns raw touches into callbacks that carry the sprite and its tag. Entering the screen creates
 * the listener once and registers it, and leaving unregisters it but keeps it for the next entry.
 * The setters store their value and also pass it to an existing listener, so they work before and
 * after creation. Each touch runs through a virtual handler, which tests the position before it
 * picks a callback.
 */
#include "list/EventSprite.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Texture2D.h"

using namespace stage;

namespace Nimbo {

EventSprite* EventSprite::create(const std::string& path)
{
    return makeAutoreleasedWith<EventSprite>([&](EventSprite& sprite) { return sprite.initWithFile(path); });
}

EventSprite* EventSprite::createWithTex(Texture2D* texture)
{
    return makeAutoreleasedWith<EventSprite>([&](EventSprite& sprite) {
        // A null texture fails here before its size is read.
        return texture && sprite.initWithTexture(texture, Rect{Vec2{}, texture->getContentSize()}, false);
    });
}

EventSprite* EventSprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return makeAutoreleasedWith<EventSprite>(
        [&](EventSprite& sprite) { return frame && sprite.initWithSpriteFrame(frame); });
}

EventSprite::EventSprite() = default;

EventSprite::~EventSprite()
{
    // A fixed-priority listener is not tied to the node, and its handlers point at this sprite.
    unregisterListener();
}

void EventSprite::setEnable(bool enable)
{
    _enabled = enable;
    if (_listener)
        _listener->setEnabled(enable);
}

bool EventSprite::isEnable() const { return _listener && _listener->isEnabled(); }

void EventSprite::setSwallowTouches(bool swallow)
{
    _swallow = swallow;
    if (_listener)
        _listener->setSwallowTouches(swallow);
}

void EventSprite::setTouchProtity(int priority)
{
    _fixedPriority = priority;
    // The priority is handed over at registration, so a registered listener must be added again.
    // Otherwise the stored value waits for the next registerListener().
    if (_listener && _listener->isRegistered())
        registerListener();
}

bool EventSprite::isContain(Touch* touch)
{
    const Size& size = getContentSize();
    // The touch is brought into node space, so the plain rectangle still fits a moved, scaled or
    // turned sprite.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool EventSprite::onTouchBegan(Touch* touch, Event*)
{
    // An outside touch or a hidden sprite is refused before the touchBegan callback is asked.
    if (!isContain(touch) || !isVisibleInHierarchy())
        return false;
    return !touchBegan || touchBegan(this, getTag(), touch);
}

void EventSprite::onTouchMoved(Touch* touch, Event*)
{
    if (touchMoved && !_lockMove && isContain(touch))
        touchMoved(this, getTag(), touch);
}

void EventSprite::onTouchEnded(Touch* touch, Event*)
{
    // A move lock lasts until the touch ends. It is cleared before the callback, so a lock set
    // there holds for the next touch.
    _lockMove = false;
    RefPtr<EventSprite> keepAlive(this);  // a callback may remove the sprite
    const bool inside = isContain(touch);
    if (inside && touchEnded)
        touchEnded(this, getTag(), touch);
    else if (!inside && touchEndedOutside)
        touchEndedOutside(this, getTag(), touch);
}

void EventSprite::onTouchCancle(Touch* touch, Event*)
{
    _lockMove = false;
    // The callback may drop the last reference here too.
    RefPtr<EventSprite> keepAlive(this);
    if (touchEndedOutside)
        touchEndedOutside(this, getTag(), touch);
}

void EventSprite::createListner()
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(_swallow);
    listener->setEnabled(_enabled);
    // Virtual calls, so subclasses that override the handlers get the touches.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancle(touch, event); };
    _listener = listener;
}

void EventSprite::onEnterTransitionDidFinish()
{
    Sprite::onEnterTransitionDidFinish();
    // A listener from an earlier entry is reused with its settings.
    if (!_listener)
        createListner();
    registerListener();
}

void EventSprite::onExitTransitionDidStart()
{
    Sprite::onExitTransitionDidStart();
    unregisterListener();
}

void EventSprite::registerListener()
{
    if (!_listener)
        return;
    EventDispatcher* dispatcher = getEventDispatcher();
    // Removing it first keeps the listener from being added twice and lets a changed priority take
    // effect.
    if (_listener->isRegistered())
        dispatcher->removeEventListener(_listener);
    if (_fixedPriority != 0)
        dispatcher->addEventListenerWithFixedPriority(_listener, _fixedPriority);
    else
        dispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
}

void EventSprite::unregisterListener()
{
    // Leaving the screen and the destructor both come through here, so a second call must do
    // nothing.
    if (!_listener || !_listener->isRegistered())
        return;
    // Director and dispatcher are checked for null because a sprite can be destroyed late, during
    // shutdown.
    if (Director* director = Director::peekInstance())
        if (EventDispatcher* dispatcher = director->getEventDispatcher())
            dispatcher->removeEventListener(_listener);
}

}  // namespace Nimbo
