// One-by-one claims, swallowing, cancellation, and what all-at-once listeners get.

#include "InputFixture.h"

namespace stage::testing {
namespace {

// Exercises who owns a touch: a one-by-one listener claims it by returning true from its began
// callback, and later phases go only to claimers. Swallowing hides a claimed touch from listeners
// further down and from all-at-once listeners. The two overlapping nodes built in SetUp let a test
// choose its audience by coordinates alone: the overlap, one square, or neither. Each test then
// sends phases in order and checks the log, including phases sent after a claim should have ended.
class TouchClaimTest : public InputFixture {
protected:
    void SetUp() override
    {
        // Has to run first, since it creates the root that both nodes are added to.
        InputFixture::SetUp();
        // Two overlapping squares: "top" covers (50,50)-(150,150) over "bottom" at (0,0)-(100,100).
        bottom = addNode(root, "bottom", 0, {0, 0, 100, 100});
        // Same z as bottom, so being added later is what puts it on top.
        top = addNode(root, "top", 0, {50, 50, 100, 100});
    }

    // Plays one whole touch. The move by (1,1) matters little to the outcome, because a claim is
    // decided at BEGAN and the later callbacks do not test the position again.
    void tapThrough(Touch* touch)
    {
        send(Code::BEGAN, touch);
        touch->moveTo(touch->getLocation() + Vec2{1, 1});
        send(Code::MOVED, touch);
        send(Code::ENDED, touch);
    }

    // Plain pointers that own nothing: the scene tree keeps the nodes alive, so top must not be
    // used once a test has removed it.
    Node* bottom = nullptr;
    Node* top = nullptr;
};

TEST_F(TouchClaimTest, SwallowingTopmostClaimerKeepsTheTouchToItself)
{
    // Registered before top's listener yet heard after it, because the order follows the nodes in
    // the scene and not the order of registration.
    listenOneByOne(bottom, true);
    listenOneByOne(top, true);

    tapThrough(fingerAt({75, 75}));  // where they overlap
    // In top's space this point is (-25,-25), so top refuses it and its swallow flag has no
    // effect; bottom then claims.
    tapThrough(fingerAt({25, 25}));  // bottom only: top passes

    EXPECT_EQ(heard, (Log{"top began", "top moved", "top ended",
                          "top passed", "bottom began", "bottom moved", "bottom ended"}));
}

TEST_F(TouchClaimTest, NonSwallowingClaimersAllHearTheTouchTopmostFirst)
{
    listenOneByOne(bottom, false);
    listenOneByOne(top, false);

    tapThrough(fingerAt({75, 75}));

    EXPECT_EQ(heard, (Log{"top began", "bottom began", "top moved", "bottom moved", "top ended", "bottom ended"}));
}

TEST_F(TouchClaimTest, OnlyClaimersHearMovesAndEnds)
{
    listenOneByOne(bottom, false);
    listenOneByOne(top, false);
    // No onTouchBegan: never claims, so its move and end handlers stay silent.
    auto* noBegan = EventListenerTouchOneByOne::create();
    noBegan->onTouchMoved = [this](Touch*, Event*) { heard.push_back("noBegan moved"); };
    noBegan->onTouchEnded = [this](Touch*, Event*) { heard.push_back("noBegan ended"); };
    dispatcher()->addEventListenerWithFixedPriority(noBegan, -1);

    // This is (75,75) inside top but beyond bottom's edge at 100, so bottom logs "passed" and then
    // hears nothing more.
    tapThrough(fingerAt({125, 125}));  // top only

    EXPECT_EQ(heard, (Log{"top began", "bottom passed", "top moved", "top ended"}));
}

TEST_F(TouchClaimTest, CancelledTouchGoesToClaimersAndIsThenForgotten)
{
    listenOneByOne(bottom, false);
    listenOneByOne(top, true);
    Touch* a = fingerAt({75, 75}, 0);
    Touch* b = fingerAt({25, 25}, 1);

    // One event with two touches. Each touch goes through the listeners in full before the next: a
    // is claimed and swallowed by top, then b is passed by top and claimed by bottom.
    send(Code::BEGAN, {a, b});
    send(Code::CANCELLED, {a, b});
    // The cancel has already dropped both claims, so this move and the end after it must add
    // nothing to the log.
    send(Code::MOVED, {a, b});
    send(Code::ENDED, {a, b});

    EXPECT_EQ(heard, (Log{"top began", "top passed", "bottom began", "top cancelled", "bottom cancelled"}));
}

TEST_F(TouchClaimTest, AllAtOnceListenersGetTheTouchesNobodySwallowed)
{
    listenOneByOne(top, true);
    listenOneByOne(bottom, false);
    std::vector<std::vector<int>> seen;  // ids per callback
    auto* all = EventListenerTouchAllAtOnce::create();
    auto record = [&](const std::vector<Touch*>& touches, Event* event) {
        std::vector<int> ids;
        for (Touch* touch : touches)
            ids.push_back(touch->getId());
        seen.push_back(ids);
        // While the callback runs, the event itself must report the same filtered list that is
        // passed as the argument.
        EXPECT_EQ(static_cast<EventTouch*>(event)->getTouches(), touches);
    };
    all->onTouchesBegan = record;
    all->onTouchesMoved = record;
    all->onTouchesEnded = record;
    dispatcher()->addEventListenerWithSceneGraphPriority(all, root);

    Touch* swallowed = fingerAt({125, 125}, 0);  // top claims and swallows
    Touch* shared = fingerAt({25, 25}, 1);       // bottom claims without swallowing
    Touch* free = fingerAt({300, 300}, 2);       // nobody claims
    const std::vector<Touch*> touches{swallowed, shared, free};
    send(Code::BEGAN, touches);
    send(Code::MOVED, touches);
    // The only touch here is swallowed, leaving an empty list. No callback is made for it, which
    // is why seen holds three entries and no empty one.
    send(Code::ENDED, {swallowed});
    // A named event instead of send, so that its touch list can be examined after the dispatch.
    EventTouch end(Code::ENDED, {shared, free});
    dispatcher()->dispatchEvent(&end);

    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 2}, {1, 2}, {1, 2}}));
    EXPECT_EQ(end.getTouches(), (std::vector<Touch*>{shared, free}));  // the event's own list comes back
}

TEST_F(TouchClaimTest, StopPropagationEndsTheWholeDispatch)
{
    listenOneByOne(bottom, false);
    auto* stopper = EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [this](Touch*, Event* event) {
        heard.push_back("stopper began");
        event->stopPropagation();
        // Claims nothing, so swallowing cannot explain the silence that follows; only
        // stopPropagation can.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(stopper, top);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { heard.push_back("all began"); };
    dispatcher()->addEventListenerWithFixedPriority(all, 1);

    // Two touches, one log entry: the stop also keeps the second touch from being offered to the
    // stopper, and the all-at-once stage is never reached.
    send(Code::BEGAN, {fingerAt({75, 75}, 0), fingerAt({80, 80}, 1)});

    EXPECT_EQ(heard, (Log{"stopper began"}));
}

TEST_F(TouchClaimTest, ClaimedTouchEndsQuietlyWhenItsListenerGoesAway)
{
    RefPtr<EventListener> removed = listenOneByOne(top, true);
    listenOneByOne(bottom, false);
    Touch* first = fingerAt({75, 75}, 0);
    Touch* second = fingerAt({75, 75}, 1);

    send(Code::BEGAN, first);
    // Bottom never saw this touch because top swallowed it, and it does not inherit the touch when
    // the claimer is removed.
    dispatcher()->removeEventListener(removed);
    send(Code::MOVED, first);
    send(Code::ENDED, first);

    // The node itself goes away while it holds a touch.
    RefPtr<EventListener> destroyed = listenOneByOne(top, true);
    send(Code::BEGAN, second);
    AutoreleasePool::current().drain();  // as at the end of a frame: the parent is the last owner
    top->removeFromParent();
    send(Code::MOVED, second);
    send(Code::ENDED, second);

    EXPECT_EQ(heard, (Log{"top began", "top began"}));
    EXPECT_FALSE(removed->isRegistered());
    EXPECT_FALSE(destroyed->isRegistered());
    // A listener that outlives its node must not keep a pointer to it.
    EXPECT_EQ(destroyed->getAssociatedNode(), nullptr);
}

}  // namespace
}  // namespace stage::testing
