// Scroll views on the frame clock: dragging, flinging, bouncing back, scroll-to moves, the touch
// hooks of subclasses, and drags that begin on a widget inside.

#include "UiTestSupport.h"

#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace stage::uitest {
namespace {

using ui::ScrollView;
using ScrollEvent = ScrollView::EventType;

// A scroll view that takes touches only while allowed to, after the base has seen them.
class GuardedScrollView : public ScrollView {
public:
    static GuardedScrollView* create() { return makeAutoreleased<GuardedScrollView>(); }
    bool onTouchBegan(Touch* touch, Event* event) override
    {
        // The base runs first, so a refusal comes after it has already handled the start of the
        // touch. Nothing of that may carry over to the next touch, which the test with the refused
        // drag checks.
        const bool taken = ScrollView::onTouchBegan(touch, event);
        return taken && allowed;
    }
    bool allowed = true;
};

class ScrollViewTest : public UiTest {
protected:
    // A 200 × 300 view at (100, 100) over a 200 × 900 container, showing its top.
    template <class View = ScrollView>
    View* addView(ScrollView::Direction direction = ScrollView::Direction::VERTICAL, Size inner = {200, 900})
    {
        View* view = View::create();
        view->setContentSize({200, 300});
        view->setPosition(100, 100);
        view->setDirection(direction);
        // The container's y runs from view height minus container height, 300 - 900 = -600 at the
        // top, up to 0 at the bottom. Its x runs from 0 at the left edge down to a negative value
        // at the right.
        view->setInnerContainerSize(inner);
        // With SCROLLING left out, the log holds just the bounces and the end of a movement, so
        // tests can compare it as a whole.
        view->addEventListener([this](Ref*, ScrollEvent type) {
            if (type != ScrollEvent::SCROLLING)
                events.push_back(type);
        });
        scene->addChild(view);
        stage->step();
        return view;
    }
    float y(const ScrollView* view) const { return view->getInnerContainerPosition().y; }
    // Frames until the view comes to rest (or `limit`).
    int framesToRest(const ScrollView* view, int limit = 600)
    {
        // A view still moving after limit frames gives back limit, so a fling that never ends
        // fails the caller's check instead of hanging the test.
        int frames = 0;
        while (view->isAutoScrolling() && frames < limit) {
            stage->step();
            ++frames;
        }
        return frames;
    }

    std::vector<ScrollEvent> events;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndDragsAlongItsDirection)
{
    ScrollView* view = addView();
    EXPECT_FLOAT_EQ(y(view), -600) << "the container's top at the view's top";
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);

    // Up and to the right: only the vertical part scrolls.
    dragBy({200, 200}, {60, 100}, 5);
    // The finger went up 100 and the content with it: -600 + 100. The 60 points sideways are
    // dropped.
    EXPECT_FLOAT_EQ(y(view), -500);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
    EXPECT_TRUE(view->isAutoScrolling()) << "the release flings";
}

TEST_F(ScrollViewTest, AFlingDecaysToRestFurtherOnAndAFingerThatRestedDoesNotFling)
{
    ScrollView* view = addView();
    dragBy({200, 200}, {0, 100}, 5);  // 20 points a frame: 1200 points a second
    const int frames = framesToRest(view);
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 120);
    // The drag alone ended at -500, so the fling has to add more than 200. Staying below 0 shows
    // that it died out by itself and was not stopped by the bottom edge.
    EXPECT_GT(y(view), -500 + 200) << "inertia carried the content on";
    EXPECT_LT(y(view), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), ScrollEvent::SCROLLING_ENDED);

    // The fling left y above -300, so dragging 50 points back stays clear of the top edge at -600
    // and counts in full.
    const float rested = y(view);
    stage->touchDown(0, Vec2{200, 200});
    stage->step();
    stage->touchMove(0, Vec2{200, 150});
    stage->step(10);  // held still for longer than the velocity window
    stage->touchUp(0, Vec2{200, 150});
    EXPECT_FLOAT_EQ(y(view), rested - 50);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, PastAnEdgeItFollowsAtHalfSpeedAndSpringsBackWithBounce)
{
    ScrollView* view = addView();
    view->setBounceEnabled(true);
    dragBy({200, 250}, {0, -100}, 5);  // pulls the top of the content down, past the view's top
    // The content starts at its top edge, so all 100 points lie past it and count half: -600 - 50.
    EXPECT_FLOAT_EQ(y(view), -650);
    const int frames = framesToRest(view);
    EXPECT_LE(frames, 60);
    EXPECT_FLOAT_EQ(y(view), -600) << "back inside, exactly at the edge";
    EXPECT_EQ(events, (std::vector<ScrollEvent>{ScrollEvent::BOUNCE_TOP, ScrollEvent::SCROLLING_ENDED}));
}

TEST_F(ScrollViewTest, WithoutBounceTheEdgesStopTheContent)
{
    ScrollView* view = addView();
    dragBy({200, 250}, {0, -100}, 5);
    EXPECT_FLOAT_EQ(y(view), -600);
    // Lets whatever the first release started run out, so the second drag begins from rest at
    // -600.
    framesToRest(view);

    // 100 points a frame. The drag itself reaches -400, and the fling has to cover the remaining
    // 400 and be cut off at exactly 0.
    dragBy({200, 100}, {0, 200}, 2);  // a fast fling towards the bottom
    framesToRest(view);
    EXPECT_FLOAT_EQ(y(view), 0) << "stopped at the bottom";
}

TEST_F(ScrollViewTest, ScrollToPercentLandsOnTheLastFrameOfItsTime)
{
    for (bool attenuated : {false, true}) {
        SCOPED_TRACE(attenuated ? "attenuated" : "linear");
        ScrollView* view = addView(ScrollView::Direction::HORIZONTAL, {600, 300});
        // Both passes share this list; the first one's SCROLLING_ENDED would otherwise be counted
        // in the second.
        events.clear();
        // 600 - 200 leaves 400 points of travel, so 50 percent is x -200, reached in 60 frames.
        // After 30 of them a linear move is at -100, while the attenuated one is at -175, which is
        // 1 - 0.5³ = 0.875 of the way.
        view->scrollToPercentHorizontal(50, 1.0f, attenuated);
        stage->step(30);
        const float halfway = view->getInnerContainerPosition().x;
        EXPECT_NEAR(halfway, attenuated ? -175 : -100, 0.5f) << "eased out runs ahead";
        // Frame 59 must still be short of the goal, so the move neither arrives early nor late;
        // the five frames after the arrival must not carry it on.
        stage->step(29);
        EXPECT_NE(view->getInnerContainerPosition().x, -200);
        stage->step();
        EXPECT_EQ(view->getInnerContainerPosition().x, -200) << "frame 60";
        EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 50);
        EXPECT_EQ(events, std::vector<ScrollEvent>{ScrollEvent::SCROLLING_ENDED});
        stage->step(5);
        EXPECT_EQ(view->getInnerContainerPosition().x, -200);
        // Otherwise the second pass would put its view over the first one.
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, JumpsAndPercentagesCountFromTheTopLeft)
{
    ScrollView* view = addView(ScrollView::Direction::BOTH, {400, 900});
    view->jumpToBottom();
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{0, 0}));
    view->jumpToRight();
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-200, 0}));
    // x travels 200 and y 600. A quarter from the left is -50, and a quarter down from the top is
    // -600 + 150 = -450.
    view->jumpToPercentBothDirection({25, 25});
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-50, -450}));
    view->jumpToTop();
    view->jumpToLeft();
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{0, -600}));

    view->scrollToBottom(0.5f, false);
    stage->step(30);
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, TheInnerContainerIsAtLeastTheViewAndKeepsItsTop)
{
    ScrollView* view = addView();
    // The top stays put as the height changes: 300 - 600 = -300. The next size is smaller than the
    // view and is raised to it, which leaves no travel and y 0.
    view->setInnerContainerSize({200, 600});
    EXPECT_FLOAT_EQ(y(view), -300);
    view->setInnerContainerSize({50, 50});
    EXPECT_EQ(view->getInnerContainerSize(), (Size{200, 300}));
    EXPECT_FLOAT_EQ(y(view), 0);
}

TEST_F(ScrollViewTest, ChildrenGoToTheInnerContainer)
{
    ScrollView* view = addView();
    Node* cell = Node::create();
    // The view passes adding, finding and removing on to its inner container, so code that asks a
    // cell for its parent gets the container and not the view.
    view->addChild(cell, 3, "cell");
    EXPECT_EQ(cell->getParent(), view->getInnerContainer());
    EXPECT_EQ(cell->getLocalZOrder(), 3);
    EXPECT_EQ(view->findNodeByName("cell"), cell);
    view->removeChild(cell);
    EXPECT_TRUE(view->getInnerContainer()->getChildren().empty());

    view->addChild(Node::create());
    view->removeAllChildren();
    EXPECT_TRUE(view->getInnerContainer()->getChildren().empty());
    EXPECT_EQ(view->getInnerContainer()->getParent(), view) << "the container itself stays";
}

TEST_F(ScrollViewTest, ASubclassThatRefusesTheTouchGetsNoScrolling)
{
    auto* view = addView<GuardedScrollView>();
    view->allowed = false;
    dragBy({200, 200}, {0, 100}, 5);
    // Gives a fling time to show, in case the refused drag had started one.
    stage->step(30);
    EXPECT_FLOAT_EQ(y(view), -600);

    view->allowed = true;
    // The same drag has to move the content by exactly 100; anything kept from the refused touch
    // would show in the sum.
    dragBy({200, 200}, {0, 100}, 5);
    EXPECT_FLOAT_EQ(y(view), -500) << "a refused touch leaves nothing behind";
}

TEST_F(ScrollViewTest, TouchHandlingCanBeSwitchedOff)
{
    ScrollView* view = addView();
    ui::Button* button = ui::Button::create(writePicture("cell.png", 100, 100, kRed));
    button->setPosition(100, 750);  // on screen at (200, 250)
    view->addChild(button);
    view->setTouchEnabled(false);
    // The button covers y 200..300 on screen, so this drag begins below it on the view itself, and
    // the next one on the button.
    dragBy({200, 150}, {0, 100}, 5);
    dragBy({200, 250}, {0, 100}, 5);
    stage->step(30);
    EXPECT_FLOAT_EQ(y(view), -600) << "neither its own touches nor those of its widgets";
}

TEST_F(ScrollViewTest, UnschedulingItsCallbacksEndsAFling)
{
    ScrollView* view = addView();
    dragBy({200, 200}, {0, 100}, 5);
    stage->step(2);
    // Has to end the scrolling state as well as the updates; otherwise isAutoScrolling would stay
    // true for a movement that no longer advances.
    view->unscheduleAllCallbacks();
    EXPECT_FALSE(view->isAutoScrolling());
    const float stopped = y(view);
    stage->step(10);
    EXPECT_FLOAT_EQ(y(view), stopped);

    // The content stands at -500 or higher, so 50 points back stay clear of the top edge at -600
    // and count in full.
    dragBy({200, 200}, {0, -50}, 5);
    EXPECT_FLOAT_EQ(y(view), stopped - 50) << "the next drag still scrolls";
}

class ScrollViewChildTest : public ScrollViewTest {
protected:
    void SetUp() override
    {
        // The base creates the stage and the scene that addView needs, so it has to run first.
        ScrollViewTest::SetUp();
        view = addView();
        button = ui::Button::create(writePicture("cell.png", 100, 100, kRed));
        button->setPosition(100, 750);  // on screen at (200, 250)
        view->addChild(button);
        recordTouches(button, log);
    }
    ScrollView* view = nullptr;
    ui::Button* button = nullptr;
    // The button's listener keeps a reference to this list. As a member it outlives the stage,
    // which TearDown destroys before the fixture goes.
    std::vector<std::string> log;
};

TEST_F(ScrollViewChildTest, ADragThatBeginsOnAButtonScrollsAndCancelsTheButton)
{
    dragBy({200, 250}, {0, 60}, 3);
    // All 60 points count, including those it took to tell the drag from a tap. The button has
    // moved up with the finger to y 260..360, so the release at y 310 is on it.
    EXPECT_FLOAT_EQ(y(view), -540);
    EXPECT_FALSE(button->isHighlighted());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "BEGAN");
    EXPECT_EQ(log.back(), "CANCELED") << "released on the button, but the scroll view had taken the drag";
}

TEST_F(ScrollViewChildTest, ATapOrAWiggleOnAButtonStaysTheButtons)
{
    stage->tap(Vec2{200, 250});
    // The finger ends 3 across and 9 up from where it began, about 9.5 points. Both moves are
    // reported to the button, and the content does not shift.
    drag({200, 250}, {{200, 256}, {203, 259}});  // less than the cancel distance
    stage->step(30);
    EXPECT_FLOAT_EQ(y(view), -600);
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN", "ENDED", "BEGAN", "MOVED", "MOVED", "ENDED"}));
}

}  // namespace
}  // namespace stage::uitest
