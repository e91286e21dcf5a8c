#pragma once
// A sprite that hears its own touches: began (inside, visible; the touchBegan callback may refuse),
// moved inside, ended inside, ended outside or cancelled, each reported through a callback with
// the sprite's tag. The listener is made the first time the sprite's entering transition
// finishes, so a sprite has no touches before it has been on screen once.

#include "core/RefPtr.h"
#include "scene/Sprite.h"

#include <functional>
#include <string>

namespace stage {
class Event;
class EventListenerTouchOneByOne;
class SpriteFrame;
class Texture2D;
class Touch;
}  // namespace stage

namespace Nimbo {

class EventSprite : public stage::Sprite {
public:
    using TouchBeganCallback = std::function<bool(EventSprite* sprite, int tag, stage::Touch* touch)>;
    using TouchCallback = std::function<void(EventSprite* sprite, int tag, stage::Touch* touch)>;

    // Null when the picture cannot be loaded.
    static EventSprite* create(const std::string& path);
    static EventSprite* createWithTex(stage::Texture2D* texture);
    static EventSprite* createWithSpriteFrame(stage::SpriteFrame* frame);

    // Its answer decides whether the sprite takes a touch that begins inside it; unset: it does.
    TouchBeganCallback touchBegan;
    // Moves of a taken touch inside the sprite, while moves are not locked.
    TouchCallback touchMoved;
    TouchCallback touchEnded;
    // Ended outside the sprite, or cancelled.
    TouchCallback touchEndedOutside;

    virtual void setEnable(bool enable);
    // Whether the sprite wants to be dragged out of a list that holds it.
    virtual bool isRequsetMove() { return false; }
    // Called once the sprite has been placed in a list.
    virtual void savePosition() {}
    // Whether the touch lies in the sprite's own rectangle (0, 0)-(content size).
    virtual bool isContain(stage::Touch* touch);
    virtual bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    virtual void onTouchMoved(stage::Touch* touch, stage::Event* event);
    virtual void onTouchEnded(stage::Touch* touch, stage::Event* event);
    virtual void onTouchCancle(stage::Touch* touch, stage::Event* event);
    // Makes the listener with the stored swallowing and enabled state (not yet registered).
    virtual void createListner();

    // Applied to the listener now if it exists, or when it is made.
    void setSwallowTouches(bool swallow);
    // The listener's state; false before the sprite has a listener.
    bool isEnable() const;
    void setLockMove(bool lock) { _lockMove = lock; }
    bool isLockMove() const { return _lockMove; }
    // Registers the listener with a fixed priority instead of the drawing order (0: drawing order
    // again), now if it exists and whenever it is registered later.
    void setTouchProtity(int priority);
    stage::EventListenerTouchOneByOne* getListener() const { return _listener.get(); }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    EventSprite();  // use create()
    ~EventSprite() override;

protected:
    void registerListener();
    void unregisterListener();

    stage::RefPtr<stage::EventListenerTouchOneByOne> _listener;
    bool _swallow = false;
    bool _enabled = true;
    bool _lockMove = false;
    int _fixedPriority = 0;
};

}  // namespace Nimbo
