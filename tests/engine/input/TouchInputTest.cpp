// From fingers to touch events: the multi-touch switch, unchanged moves, cancelling everything.

#include "InputFixture.h"

#include "input/TouchInput.h"

namespace stage::testing {
namespace {

// Feeds raw finger ids and positions into a TouchInput and reads back, as text, the touch events
// it sends to the dispatcher. SetUp registers one all-at-once listener that logs each phase, so
// most tests are a list of begin, move, end and cancel calls followed by the exact log expected.
// The input keeps track of fingers between calls, so the order of calls within a test is part of
// what is tested.
class TouchInputTest : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        // Logs "<id> <phase> <x>,<y>" for every touch that is not swallowed.
        auto* all = EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The phase pointer is copied into the returned lambda and
        // stays valid because string literals are passed. Coordinates are cut to whole numbers, so
        // tests should use whole positions.
        auto logAs = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& touches, Event*) {
                for (Touch* touch : touches)
                    heard.push_back(std::to_string(touch->getId()) + " " + phase + " " + std::to_string(int(touch->getLocation().x)) +
                                    "," + std::to_string(int(touch->getLocation().y)));
            };
        };
        all->onTouchesBegan = logAs("began");
        all->onTouchesMoved = logAs("moved");
        all->onTouchesEnded = logAs("ended");
        all->onTouchesCancelled = logAs("cancelled");
        dispatcher()->addEventListenerWithFixedPriority(all, 1);
    }

    TouchInput input;  // the director's dispatcher
};

TEST_F(TouchInputTest, WithMultiTouchOffASecondFingerIsIgnoredForItsWholeLife)
{
    // The test relies on multi-touch being off by default and stops here if it is not.
    ASSERT_FALSE(input.isMultipleTouchEnabled());
    input.begin(0, {1, 1});
    input.begin(1, {2, 2});
    input.move(1, {3, 3});
    input.end(0, {1, 1});
    input.move(1, {4, 4});  // alone now, still ignored
    input.end(1, {4, 4});
    // Finger 0 has ended, so a new finger is accepted again and logged.
    input.begin(2, {5, 5});

    EXPECT_EQ(heard, (Log{"0 began 1,1", "0 ended 1,1", "2 began 5,5"}));
}

TEST_F(TouchInputTest, WithMultiTouchOnEveryFingerIsHeard)
{
    input.setMultipleTouchEnabled(true);
    input.begin({{0, {1, 1}}, {1, {2, 2}}});
    // Only finger 0 changed position, so finger 1 is left out of the move event and the log gets a
    // single "moved" entry.
    input.move({{0, {3, 3}}, {1, {2, 2}}});  // finger 1 stays put
    input.end(1, {2, 2});
    input.end(0, {3, 3});

    EXPECT_EQ(heard, (Log{"0 began 1,1", "1 began 2,2", "0 moved 3,3", "1 ended 2,2", "0 ended 3,3"}));
}

TEST_F(TouchInputTest, BatchWithMultiTouchOffKeepsOnlyTheFirstFinger)
{
    input.begin({{3, {1, 1}}, {4, {2, 2}}});
    // Finger 4 was never accepted, so its end is dropped although it arrives in the same batch as
    // finger 3's.
    input.end({{3, {1, 1}}, {4, {2, 2}}});
    EXPECT_EQ(heard, (Log{"3 began 1,1", "3 ended 1,1"}));
}

TEST_F(TouchInputTest, TouchesTrackPreviousAndStartLocations)
{
    Vec2 start, previous, location;
    auto* listener = EventListenerTouchOneByOne::create();
    // Claiming is needed for onTouchEnded to be called at all. The logging listener still has to
    // receive the same touch, as the log below shows.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&](Touch* touch, Event*) {
        start = touch->getStartLocation();
        previous = touch->getPreviousLocation();
        location = touch->getLocation();
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);

    input.begin(0, {10, 10});
    input.move(0, {10, 10});  // no change: not delivered
    input.move(0, {20, 15});
    // The end shifts the locations once more: (20,15) becomes the previous one and (30,40) the
    // current, while the start stays (10,10).
    input.end(0, {30, 40});  // the end point counts as a last move

    EXPECT_EQ(heard, (Log{"0 began 10,10", "0 moved 20,15", "0 ended 30,40"}));
    EXPECT_EQ(start, (Vec2{10, 10}));
    EXPECT_EQ(previous, (Vec2{20, 15}));
    EXPECT_EQ(location, (Vec2{30, 40}));
}

TEST_F(TouchInputTest, CancelAllEndsEveryFingerAndForgetsThem)
{
    input.setMultipleTouchEnabled(true);
    input.begin(0, {1, 1});
    input.begin(1, {2, 2});
    input.cancelAll();
    EXPECT_EQ(input.getTouchCount(), 0u);
    // Both fingers are forgotten after the cancel, so this move and the end below refer to unknown
    // ids and are ignored.
    input.move(0, {5, 5});
    input.end(1, {6, 6});
    input.begin(2, {7, 7});

    EXPECT_EQ(heard, (Log{"0 began 1,1", "1 began 2,2", "0 cancelled 1,1", "1 cancelled 2,2", "2 began 7,7"}));
}

TEST_F(TouchInputTest, ABeginForAFingerAlreadyDownCancelsTheStaleTouch)
{
    input.begin(0, {1, 1});
    // The same id begins again without an end. The old touch is cancelled at its last position
    // (1,1) before the new one begins at (9,9), so listeners get a closing phase for every begin.
    input.begin(0, {9, 9});
    input.end(0, {9, 9});
    EXPECT_EQ(heard, (Log{"0 began 1,1", "0 cancelled 1,1", "0 began 9,9", "0 ended 9,9"}));
}

TEST_F(TouchInputTest, DeliversToTheDispatcherItWasGiven)
{
    // A second dispatcher, separate from the director's, where the fixture's logging listener is
    // registered. The touch must raise the counter and leave heard empty.
    RefPtr<EventDispatcher> own = EventDispatcher::create();
    int heardByOwn = 0;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++heardByOwn; };
    own->addEventListenerWithFixedPriority(listener, 1);

    TouchInput bridge(own);
    bridge.begin(0, {1, 1});

    EXPECT_EQ(heardByOwn, 1);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace stage::testing
