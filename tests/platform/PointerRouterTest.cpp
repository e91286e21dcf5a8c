/*
 * Drives a pointer router with mouse, key and touch-screen events in window pixels and checks the
 * touches it emits in frame pixels. The fixture's callback appends each touch to a list, which a
 * test compares with the expected sequence, so the order of events matters as well as their
 * values. The tests cover hovering, the bars around the picture, the mirrored second finger, and
 * ids shared between mouse and touch screen.
 */
#include "desktop/PointerRouter.h"

#include <gtest/gtest.h>

#include <vector>

namespace festoria {
namespace {

using stage::Vec2;

struct Emitted {
    TouchPhase phase;
    int id;
    Vec2 at;
    // Compares coordinates exactly; the fixture's scale of two keeps the expected values free of
    // rounding.
    bool operator==(const Emitted&) const = default;
};

// gtest uses this to print readable events when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Emitted& e)
{
    return out << "{phase " << int(e.phase) << ", id " << e.id << ", " << e.at.x << "," << e.at.y << "}";
}

// A 540 × 960 frame shown at twice its size in a window with 100 px bars left and right.
class PointerRouterTest : public ::testing::Test {
protected:
    // The callback writes to `emitted`, which is declared before `router` and therefore exists
    // first and is destroyed last.
    PointerRouterTest() : router([this](TouchPhase phase, int id, Vec2 at) { emitted.push_back({phase, id, at}); })
    {
        // The height limits the scale: 1920 / 960 = 2, while 1280 / 540 is larger. The picture is
        // 1080 wide, leaving (1280 - 1080) / 2 = 100 on each side.
        router.setLetterbox(Letterbox::fit({540, 960}, {1280, 1920}));
    }
    // Frame pixels to the window's drawable pixels.
    static Vec2 drawable(float x, float y) { return {100 + 2 * x, 2 * y}; }
    // Hands over the events so far and leaves the list empty for the next part of a test.
    std::vector<Emitted> take() { return std::exchange(emitted, {}); }

    std::vector<Emitted> emitted;
    PointerRouter router;
};

TEST_F(PointerRouterTest, MouseButtonIsFingerZeroInFramePixels)
{
    router.mouseMotion(drawable(10, 10));  // hovering is no touch
    router.mouseDown(drawable(100, 200));
    router.mouseMotion(drawable(110, 190));
    router.mouseMotion(drawable(110, 190));  // no move to the same place
    // Lifting at a new place yields no extra Moved; the Ended event carries the new position.
    router.mouseUp(drawable(120, 180));
    EXPECT_EQ(take(), (std::vector<Emitted>{{TouchPhase::Began, 0, {100, 200}},
                                            {TouchPhase::Moved, 0, {110, 190}},
                                            {TouchPhase::Ended, 0, {120, 180}}}));
}

TEST_F(PointerRouterTest, PressOnTheBarsIsNoTouchAndDragsStayOnThePicture)
{
    router.mouseDown({50, 300});  // on the left bar
    router.mouseUp({50, 300});
    EXPECT_TRUE(take().empty());

    router.mouseDown(drawable(10, 10));
    // Maps to x = (20 - 100) / 2 = -40, which is clamped to 0; y is 300 / 2 = 150.
    router.mouseMotion({20, 300});  // dragged onto the bar
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_EQ(emitted[1].at, (Vec2{0, 150}));
}

TEST_F(PointerRouterTest, CtrlAddsAFingerMirroredAroundWhereItWentDown)
{
    router.mouseMotion(drawable(270, 480));
    router.mirrorKeyDown();               // the pivot: the frame's centre
    router.mirrorKeyDown();               // key repeat changes nothing
    router.mouseMotion(drawable(300, 480));
    // The mirrored finger lies opposite the mouse about (270, 480): x = 2 * 270 - 300 = 240. It
    // begins after the mouse finger.
    router.mouseDown(drawable(300, 480));
    // Mirrored y is 2 * 480 - 520 = 440; x stays on the pivot.
    router.mouseMotion(drawable(270, 520));  // a quarter turn about the pivot, closer in
    router.mirrorKeyUp();                 // the mirrored finger lifts, the mouse stays down
    router.mouseMotion(drawable(280, 520));
    router.mouseUp(drawable(280, 520));
    EXPECT_EQ(take(), (std::vector<Emitted>{{TouchPhase::Began, 0, {300, 480}},
                                            {TouchPhase::Began, 1, {240, 480}},
                                            {TouchPhase::Moved, 0, {270, 520}},
                                            {TouchPhase::Moved, 1, {270, 440}},
                                            {TouchPhase::Ended, 1, {270, 440}},
                                            {TouchPhase::Moved, 0, {280, 520}},
                                            {TouchPhase::Ended, 0, {280, 520}}}));
}

TEST_F(PointerRouterTest, CtrlWhileDraggingStartsTheMirrorAtTheFinger)
{
    router.mouseDown(drawable(100, 100));
    // The pivot is the mouse's own position, so both fingers begin at (100, 100). Moving to 110
    // then sends the mirror to 2 * 100 - 110 = 90.
    router.mirrorKeyDown();
    router.mouseMotion(drawable(110, 100));
    // The mirrored finger ends before the mouse finger.
    router.mouseUp(drawable(110, 100));  // both lift
    EXPECT_EQ(take(), (std::vector<Emitted>{{TouchPhase::Began, 0, {100, 100}},
                                            {TouchPhase::Began, 1, {100, 100}},
                                            {TouchPhase::Moved, 0, {110, 100}},
                                            {TouchPhase::Moved, 1, {90, 100}},
                                            {TouchPhase::Ended, 1, {90, 100}},
                                            {TouchPhase::Ended, 0, {110, 100}}}));
}

TEST_F(PointerRouterTest, TouchScreenFingersShareIdsWithTheMouseAndCancelTogether)
{
    // Two fingers of one touch device, told apart by the second number.
    const PointerKey a = PointerKey::touchScreen(1, 501), b = PointerKey::touchScreen(1, 502);
    router.fingerDown(a, drawable(10, 10));
    router.mouseDown(drawable(20, 20));
    router.fingerDown(b, drawable(30, 30));
    router.fingerMotion(b, drawable(31, 30));
    router.fingerUp(a, drawable(10, 10));
    router.fingerMotion(a, drawable(12, 10));  // lifted: not heard
    router.cancelAll();
    router.mouseUp(drawable(20, 20));           // cancelled already
    const std::vector<Emitted> got = take();
    // Five events before the cancel plus one for each finger still down; stopping here on a
    // mismatch protects the indexing below.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0], (Emitted{TouchPhase::Began, 0, {10, 10}}));
    EXPECT_EQ(got[1], (Emitted{TouchPhase::Began, 1, {20, 20}}));
    EXPECT_EQ(got[2], (Emitted{TouchPhase::Began, 2, {30, 30}}));
    EXPECT_EQ(got[3], (Emitted{TouchPhase::Moved, 2, {31, 30}}));
    EXPECT_EQ(got[4], (Emitted{TouchPhase::Ended, 0, {10, 10}}));
    // The order in which the two remaining fingers cancel is left open, so just their phase is
    // checked.
    std::vector<Emitted> cancelled(got.begin() + 5, got.end());
    EXPECT_EQ(cancelled.size(), 2u);
    for (const Emitted& e : cancelled)
        EXPECT_EQ(e.phase, TouchPhase::Cancelled);
}

}  // namespace
}  // namespace festoria
