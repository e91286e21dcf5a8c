// The touchable sprite on a running layer: when its listener exists, which touches it takes and
// which callbacks hear them, swallowing, and the listener following the sprite on and off stage.

#include "list/EventSprite.h"

#include "ListStage.h"

#include "core/RefPtr.h"
#include "input/EventListenerTouch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Nimbo::EventSprite;
using stage::Touch;
using stage::Vec2;

namespace {

constexpr Vec2 kCentre{320, 480};  // a 100 x 100 sprite covers x 270..370, y 430..530
constexpr Vec2 kOutside{100, 100};

// Every callback writes its name (and checks it is told the sprite and its tag).
void recordCallbacks(EventSprite* sprite, std::string& log, bool accept)
{
    auto note = [sprite, &log](const char* what) {
        return [sprite, &log, what](EventSprite* told, int tag, Touch*) {
            EXPECT_EQ(told, sprite);
            EXPECT_EQ(tag, 7);
            log += what;
        };
    };
    sprite->setTag(7);
    sprite->touchBegan = [&log, accept](EventSprite*, int, Touch*) {
        log += "began ";
        return accept;
    };
    sprite->touchMoved = note("moved ");
    sprite->touchEnded = note("ended ");
    sprite->touchEndedOutside = note("outside ");
}

}  // namespace

TEST(EventSprite, CreationFailsWithoutAPictureAndTheListenerComesWithTheFirstFinishedEntrance)
{
    ListStage scene;
    EXPECT_EQ(EventSprite::create("missing.png"), nullptr);
    EXPECT_EQ(EventSprite::createWithTex(nullptr), nullptr);
    EXPECT_EQ(EventSprite::createWithSpriteFrame(nullptr), nullptr);

    EventSprite* sprite = EventSprite::create(kCell);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (stage::Size{100, 100}));
    EXPECT_EQ(EventSprite::createWithTex(sprite->getTexture())->getContentSize(), (stage::Size{100, 100}));

    // Settings made before the sprite is on stage wait for its listener.
    sprite->setSwallowTouches(true);
    sprite->setEnable(false);
    EXPECT_EQ(sprite->getListener(), nullptr);
    EXPECT_FALSE(sprite->isEnable());

    scene.layer()->addChild(sprite);
    ASSERT_NE(sprite->getListener(), nullptr);
    EXPECT_TRUE(sprite->getListener()->isRegistered());
    EXPECT_TRUE(sprite->getListener()->isSwallowTouches());
    EXPECT_FALSE(sprite->isEnable());
    sprite->setEnable(true);
    EXPECT_TRUE(sprite->isEnable());
    sprite->setSwallowTouches(false);
    EXPECT_FALSE(sprite->getListener()->isSwallowTouches());
}

TEST(EventSprite, ReportsTheTouchesItTakesThroughItsCallbacks)
{
    struct Case {
        const char* name;
        bool accept;       // touchBegan's answer
        bool lockInBegan;  // setLockMove(true) when the touch begins
        bool hidden;
        Vec2 start;
        std::vector<Vec2> moves;
        Vec2 end;
        bool cancel;
        const char* log;
    };
    const Vec2 inside2 = kCentre + Vec2{20, 10};
    const Case cases[] = {
        {"tap", true, false, false, kCentre, {}, kCentre, false, "began ended "},
        {"moves inside then out", true, false, false, kCentre, {inside2, kOutside}, kOutside, false,
         "began moved outside "},
        {"moved back in", true, false, false, kCentre, {kOutside, inside2}, inside2, false, "began moved ended "},
        {"refused by touchBegan", false, false, false, kCentre, {inside2}, kCentre, false, "began "},
        {"moves locked", true, true, false, kCentre, {inside2}, kCentre, false, "began ended "},
        {"begins outside", true, false, false, kOutside, {kCentre}, kCentre, false, ""},
        {"hidden", true, false, true, kCentre, {inside2}, kCentre, false, ""},
        {"cancelled inside", true, false, false, kCentre, {}, kCentre, true, "began outside "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStage scene;
        EventSprite* sprite = EventSprite::create(kCell);
        sprite->setPosition(kCentre);
        scene.layer()->addChild(sprite);
        sprite->setVisible(!c.hidden);
        std::string log;
        recordCallbacks(sprite, log, c.accept);
        if (c.lockInBegan) {
            auto began = sprite->touchBegan;
            sprite->touchBegan = [sprite, began](EventSprite* s, int tag, Touch* t) {
                sprite->setLockMove(true);
                return began(s, tag, t);
            };
        }

        scene.stage().touchDown(0, c.start);
        scene.stage().step();
        for (Vec2 move : c.moves) {
            scene.stage().touchMove(0, move);
            scene.stage().step();
        }
        if (c.cancel)
            scene.stage().touchCancel(0, c.end);
        else
            scene.stage().touchUp(0, c.end);
        scene.stage().step();
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(sprite->isLockMove());  // the end always unlocks
    }
}

TEST(EventSprite, ListensOnlyWhileOnStageSwallowsWhenToldAndTakesAFixedPriority)
{
    ListStage scene;
    EventSprite* below = EventSprite::create(kCell);
    EventSprite* above = EventSprite::create(kCell);
    for (EventSprite* sprite : {below, above}) {
        sprite->setPosition(kCentre);
        scene.layer()->addChild(sprite);
    }
    int belowBegan = 0, aboveBegan = 0;
    below->touchBegan = [&](EventSprite*, int, Touch*) { return ++belowBegan, true; };
    above->touchBegan = [&](EventSprite*, int, Touch*) { return ++aboveBegan, true; };

    // Not swallowing, the sprite drawn on top is asked first and the one below still hears it.
    scene.stage().tap(kCentre);
    EXPECT_EQ(aboveBegan, 1);
    EXPECT_EQ(belowBegan, 1);

    above->setSwallowTouches(true);
    scene.stage().tap(kCentre);
    EXPECT_EQ(aboveBegan, 2);
    EXPECT_EQ(belowBegan, 1);

    // Off stage: no listener registered, no touches; back on: the same listener again.
    stage::RefPtr<EventSprite> keep(above);
    stage::EventListenerTouchOneByOne* listener = above->getListener();
    above->removeFromParent();
    EXPECT_FALSE(listener->isRegistered());
    scene.stage().tap(kCentre);
    EXPECT_EQ(aboveBegan, 2);
    EXPECT_EQ(belowBegan, 2);
    scene.layer()->addChild(above);
    EXPECT_EQ(above->getListener(), listener);
    EXPECT_TRUE(listener->isRegistered());

    // A fixed priority before the scene graph's puts the sprite below first.
    below->setTouchProtity(-1);
    below->setSwallowTouches(true);
    EXPECT_EQ(below->getListener()->getFixedPriority(), -1);
    scene.stage().tap(kCentre);
    EXPECT_EQ(belowBegan, 3);
    EXPECT_EQ(aboveBegan, 2);
    // And keeps it through a trip off stage and back.
    stage::RefPtr<EventSprite> keepBelow(below);
    below->removeFromParent();
    scene.layer()->addChild(below);
    EXPECT_EQ(below->getListener()->getFixedPriority(), -1);
    scene.stage().tap(kCentre);
    EXPECT_EQ(belowBegan, 4);
    EXPECT_EQ(aboveBegan, 2);
}
