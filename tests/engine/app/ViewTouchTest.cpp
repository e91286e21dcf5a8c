// Pointer events in frame pixels reach listeners as touches in design points.

#include "app/View.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "input/TouchInput.h"
#include "scene/Director.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <vector>

namespace stage {
namespace {

// Feeds pointer events straight into the view of a headless stage and records where a listener
// hears them. SetUp registers one listener whose four callbacks append the touch's location to a
// vector per phase, and the tests then compare those vectors with design points. Pointer ids tell
// the fingers apart, and whether a second finger is heard while the first is down depends on the
// view's multi-touch switch.
class ViewTouchTest : public ::testing::Test {
protected:
    // 1080×1920 on 640×960 without borders: scale 2, visible from x = 50.
    testkit::HeadlessStage stage{{.frame = {1080, 1920}}};
    std::vector<Vec2> began, moved, ended, cancelled;

    void SetUp() override
    {
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so its later moves and its end come to this listener as
        // well.
        listener->onTouchBegan = [this](Touch* t, Event*) { began.push_back(t->getLocation()); return true; };
        listener->onTouchMoved = [this](Touch* t, Event*) { moved.push_back(t->getLocation()); };
        listener->onTouchEnded = [this](Touch* t, Event*) { ended.push_back(t->getLocation()); };
        listener->onTouchCancelled = [this](Touch* t, Event*) { cancelled.push_back(t->getLocation()); };
        stage.director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
};

// With scale 2, x is 50 + px / 2 and y is (1920 - py) / 2, so the pixel (100, 1920) becomes (100,
// 0).
TEST_F(ViewTouchTest, PixelsBecomeDesignPoints)
{
    View& view = stage.view();
    view.handleTouchBegin(0, {540, 960});   // the middle of the frame
    view.handleTouchMove(0, {100, 1920});   // the bottom edge
    view.handleTouchEnd(0, {0, 0});         // the top-left corner
    // Finger 0 has ended by now, so finger 1 is heard although multi-touch is off.
    view.handleTouchBegin(1, {1080, 0});
    view.handleTouchCancel(1, {1080, 0});
    // Asserted, not just expected, because the lines below index into these vectors.
    ASSERT_EQ(began.size(), 2u);
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_TRUE(began[0].fuzzyEquals({320, 480}, 1e-3f));
    EXPECT_TRUE(moved[0].fuzzyEquals({100, 0}, 1e-3f));
    EXPECT_TRUE(ended[0].fuzzyEquals({50, 960}, 1e-3f));
    EXPECT_TRUE(began[1].fuzzyEquals({590, 960}, 1e-3f));
    EXPECT_TRUE(cancelled[0].fuzzyEquals({590, 960}, 1e-3f));
}

TEST_F(ViewTouchTest, MultiTouchSwitchDecidesWhetherASecondFingerIsHeard)
{
    View& view = stage.view();
    EXPECT_FALSE(view.isMultipleTouchEnabled());
    view.handleTouchBegin(0, {100, 100});
    view.handleTouchBegin(1, {200, 200});
    EXPECT_EQ(began.size(), 1u) << "one finger at a time by default";
    // Both fingers are lifted before the switch changes, so the second half starts with none down.
    view.handleTouchEnd(0, {100, 100});
    view.handleTouchEnd(1, {200, 200});

    began.clear();
    view.setMultipleTouchEnabled(true);
    // The switch set on the view must arrive at the touch input it owns the access to.
    EXPECT_TRUE(view.getTouchInput().isMultipleTouchEnabled());
    view.handleTouchBegin(0, {100, 100});
    view.handleTouchBegin(1, {200, 200});
    EXPECT_EQ(began.size(), 2u);
}

}  // namespace
}  // namespace stage
