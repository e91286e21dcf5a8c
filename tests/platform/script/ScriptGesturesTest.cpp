// Fingers and time as a script drives them: where targets put a finger, how long a tap holds,
// one move a frame for moves, drags, pinches and turns, and `until ... within` on exact frames.

#include "ScriptTestSupport.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <cmath>

namespace festoria::script::testing {
namespace {

using stage::Vec2;

// Scripts press, move and lift fingers over a pad at a known place, and the layer under them
// writes down every touch event with its positions and frame number. The tests then pick out the
// events of one phase and compare points and frame distances with values worked out by hand. The
// record list belongs to the fixture and the layer only refers to it, so it can still be read
// after a run has ended, and it keeps growing when one test runs several scripts. Times are turned
// into frames at 60 a second, so 0.1 s means 6 frames.
struct TouchRecord {
    char phase = ' ';  // b(egan), m(oved), e(nded)
    std::vector<std::pair<int, Vec2>> fingers;
    uint64_t frame = 0;
};

// Hears every finger; shows "flag" 30 frames after the first finger lifts.
class PadLayer : public stage::Layer {
public:
    // The list is held by reference in the touch handlers, so it must outlive the layer.
    static PadLayer* create(std::vector<TouchRecord>& log, const std::string& picture)
    {
        auto* layer = stage::makeAutoreleased<PadLayer>();
        layer->build(log, picture);
        return layer;
    }

    void update(float) override
    {
        // Counting starts only after a lift, and the equality is met just once. Later taps neither
        // restart the count nor hide the flag again.
        if (_lifted && ++_framesSinceLift == 30)
            _flag->setVisible(true);
    }

private:
    void build(std::vector<TouchRecord>& log, const std::string& picture)
    {
        // "pad" sits at world (200, 300): a parent at (100, 100) scaled twice holds it at (50, 100).
        stage::Node* holder = stage::Node::create();
        holder->setPosition(100, 100);
        holder->setScale(2);
        addChild(holder);
        stage::Node* pad = stage::Node::create();
        pad->setName("pad");
        // The parent's scale doubles this to 40 x 40 in the world, so the pad covers 180 to 220
        // across and 280 to 320 up.
        pad->setContentSize({20, 20});
        pad->setAnchorPoint({0.5f, 0.5f});
        pad->setPosition(50, 100);
        holder->addChild(pad);

        stage::Sprite* sprite = stage::Sprite::create(picture);
        sprite->setPosition(60, 60);
        addChild(sprite);

        _flag = stage::Node::create();
        _flag->setName("flag");
        _flag->setVisible(false);
        addChild(_flag);

        // Makes one handler per phase. The phase letter is copied because the handler outlives
        // this call; the list is shared because all handlers must append to the same one.
        const auto recorder = [&log](char phase) {
            return [&log, phase](const std::vector<stage::Touch*>& touches, stage::Event*) {
                TouchRecord record{phase, {}, stage::Director::getInstance()->getTotalFrames()};
                for (const stage::Touch* touch : touches)
                    record.fingers.emplace_back(touch->getId(), touch->getLocation());
                log.push_back(record);
            };
        };
        // This kind of listener gets all fingers of one event in a single call, which is why a
        // pinch step appears as one record with two fingers.
        auto* listener = stage::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = recorder('b');
        listener->onTouchesMoved = recorder('m');
        const auto recordEnd = recorder('e');
        // Records like the others and also starts the countdown to the flag.
        listener->onTouchesEnded = [this, recordEnd](const std::vector<stage::Touch*>& touches, stage::Event* event) {
            recordEnd(touches, event);
            _lifted = true;
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        // Without this, update() is not called and the flag stays hidden.
        scheduleUpdate();
    }

    stage::Node* _flag = nullptr;
    bool _lifted = false;
    int _framesSinceLift = 0;
};

class ScriptGestures : public ScriptTest {
protected:
    // Each call builds a new layer, so the flag and its count start afresh, while records of
    // earlier calls remain in the list.
    ScriptResult runOnPad(const std::string& script)
    {
        return run(script, [this] {
            stage::Scene* scene = stage::Scene::create();
            scene->addChild(PadLayer::create(log, picture()));
            return scene;
        });
    }
    std::string picture() const { return (assetFolder() / "dot.png").string(); }

    // The sprite in the layer is created from this picture, so it must exist before any script
    // runs.
    void SetUp() override { writePng(picture(), 8, 8); }

    // The recorded events of one phase.
    std::vector<TouchRecord> phase(char which) const
    {
        // Records keep the order in which they arrived, so index i is the i-th event of that
        // phase.
        std::vector<TouchRecord> found;
        for (const TouchRecord& record : log)
            if (record.phase == which)
                found.push_back(record);
        return found;
    }

    std::vector<TouchRecord> log;
};

// The small tolerance allows for rounding when positions pass through scaled parents and per-frame
// steps.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(ScriptGestures, TapsHoldThreeFramesOnEachTargetForm)
{
    const ScriptResult result = runOnPad("wait 0.1\n"
                                         "tap pad\n"
                                         "tap pad@0,1\n"
                                         "tap pad+5,-5\n"
                                         "tap 10,20\n"
                                         "tap picture \"" + picture() + "\"\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "0 passed, 0 failed\n");

    // `@0,1` is the pad's top left corner, 20 points left of and above its center at 200,300.
    // `+5,-5` is added in world points and not doubled by the parent's scale, giving 205,295. The
    // picture target is the sprite's center.
    const std::vector<Vec2> points = {{200, 300}, {180, 320}, {205, 295}, {10, 20}, {60, 60}};
    const auto began = phase('b'), ended = phase('e');
    ASSERT_EQ(began.size(), points.size());
    ASSERT_EQ(ended.size(), points.size());
    EXPECT_TRUE(phase('m').empty());
    for (size_t i = 0; i < points.size(); ++i) {
        expectNear(began[i].fingers.at(0).second, points[i], "tap " + std::to_string(i));
        expectNear(ended[i].fingers.at(0).second, points[i], "lift " + std::to_string(i));
        EXPECT_EQ(began[i].frame, 1 + 6 + 3 * i) << "the first frame, then the wait of 6 frames, each tap 3";
        // A tap lifts three frames after it began, on the very frame the next one starts: taps
        // begin on frames 7, 10, 13, 16 and 19.
        EXPECT_EQ(ended[i].frame, began[i].frame + 3);
    }
}

TEST_F(ScriptGestures, DragsAndMovesSendOneMoveAFrame)
{
    const ScriptResult result = runOnPad("drag pad to 260,300 in 0.1\n"
                                         "press 0,0\n"
                                         "move 30,0 in 0.05\n"
                                         "wait 0.1\n"
                                         "release\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const auto began = phase('b'), moved = phase('m'), ended = phase('e');
    ASSERT_EQ(began.size(), 2u);
    // Six moves come from the drag and three from the `move`. The 0.1 s wait with the finger down
    // adds none.
    ASSERT_EQ(moved.size(), 6u + 3u);
    ASSERT_EQ(ended.size(), 2u);
    // The drag: six frames, a move at the end of each, the last one on the target.
    for (size_t i = 0; i < 6; ++i) {
        // The 60 points are split into six equal steps of 10, so the first move is already at 210
        // and no move repeats the starting point.
        EXPECT_EQ(moved[i].frame, began[0].frame + i + 1);
        expectNear(moved[i].fingers.at(0).second, {210.0f + 10 * i, 300}, "drag move " + std::to_string(i));
    }
    EXPECT_EQ(ended[0].frame, began[0].frame + 6);
    expectNear(ended[0].fingers.at(0).second, {260, 300}, "drag end");
    // The press and move: three moves, then the finger stays until released where it is.
    for (size_t i = 0; i < 3; ++i)
        expectNear(moved[6 + i].fingers.at(0).second, {10.0f + 10 * i, 0}, "move " + std::to_string(i));
    // Three frames of moving and six of waiting lie between press and release.
    EXPECT_EQ(ended[1].frame, began[1].frame + 3 + 6);
    expectNear(ended[1].fingers.at(0).second, {30, 0}, "release");
}

TEST_F(ScriptGestures, APinchSpreadsTwoFingersAroundTheTargetByTheFactor)
{
    const ScriptResult result = runOnPad("set multitouch on\npinch pad by 2 in 0.1\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto began = phase('b'), moved = phase('m'), ended = phase('e');
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(began[0].fingers.size(), 2u);
    // The fingers start 40 points either side of the pad's center, 80 apart. Doubling that to 160
    // ends them at 120 and 280.
    expectNear(began[0].fingers[0].second, {160, 300}, "finger 0 down");
    expectNear(began[0].fingers[1].second, {240, 300}, "finger 1 down");
    ASSERT_EQ(moved.size(), 6u);
    for (size_t i = 0; i < moved.size(); ++i) {
        ASSERT_EQ(moved[i].fingers.size(), 2u);
        const float spread = moved[i].fingers[1].second.x - moved[i].fingers[0].second.x;
        // The distance grows evenly by 80 / 6 a frame: after the third move it is 120, and after
        // the sixth 160.
        EXPECT_NEAR(spread, 80 + 80 * (i + 1) / 6.0f, 1e-3) << "frame " << i;
    }
    ASSERT_EQ(ended.size(), 1u);
    expectNear(ended[0].fingers.at(0).second, {120, 300}, "finger 0 up");
    expectNear(ended[0].fingers.at(1).second, {280, 300}, "finger 1 up");
    EXPECT_EQ(ended[0].frame, began[0].frame + 6);
}

// The `set multitouch on` line is left out here, so only finger 0 may appear. It travels from 160
// to 180, as half of its 40 points from the center remain.
TEST_F(ScriptGestures, WithoutMultitouchOnlyTheFirstFingerOfAPinchIsHeard)
{
    ASSERT_EQ(runOnPad("pinch pad by 0.5 in 0.05\n").exitCode, 0);
    for (const TouchRecord& record : log) {
        ASSERT_EQ(record.fingers.size(), 1u);
        EXPECT_EQ(record.fingers[0].first, 0);
    }
    expectNear(phase('e').at(0).fingers[0].second, {180, 300}, "pinched in by half");
}

TEST_F(ScriptGestures, ATurnRotatesTwoFingersCounterClockwise)
{
    ASSERT_EQ(runOnPad("set multitouch on\nturn pad by 90 in 0.1\n").exitCode, 0);
    const auto moved = phase('m');
    ASSERT_EQ(moved.size(), 6u);
    // The third of six moves, so half of the quarter turn. Measured from the pad's center, finger
    // 1 must be at 45 degrees.
    const Vec2 halfway = moved[2].fingers.at(1).second - Vec2{200, 300};
    EXPECT_NEAR(std::atan2(halfway.y, halfway.x) * 180 / M_PI, 45, 1e-3);
    // The unchanged radius of 40 shows that the finger follows the circle. On a straight line
    // between its end points it would pass only about 28 from the center.
    EXPECT_NEAR(halfway.length(), 40, 1e-3);
    const auto ended = phase('e');
    ASSERT_EQ(ended.size(), 1u);
    expectNear(ended[0].fingers.at(0).second, {200, 260}, "finger 0 after a quarter turn");
    expectNear(ended[0].fingers.at(1).second, {200, 340}, "finger 1 after a quarter turn");
}

TEST_F(ScriptGestures, AFingerThatIsPressedMustBeReleasedFirst)
{
    const ScriptResult result = runOnPad("press pad\ntap pad\nrelease\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "test.fest:2: tap pad: cannot be carried out: cannot tap while a finger is pressed (release it first)\n"
              "0 passed, 0 failed\n");
    EXPECT_EQ(runOnPad("release\n").output, "test.fest:1: release: cannot be carried out: no finger is pressed\n"
                                            "0 passed, 0 failed\n");
}

// "flag" shows exactly 30 frames (0.5 s) after the tap.
TEST_F(ScriptGestures, UntilCountsExactFrames)
{
    struct Case {
        std::string within;
        bool holds;
    };
    // The limit is inclusive: 0.5 s is exactly 30 frames and holds, while 0.49 s is 29.4 frames
    // and runs out before the flag shows.
    for (const Case& c : std::vector<Case>{{"1", true}, {"0.5", true}, {"0.49", false}, {"0.25", false}}) {
        log.clear();
        const ScriptResult result = runOnPad("tap pad\nuntil visible flag within " + c.within + "\n");
        if (c.holds)
            EXPECT_EQ(result.output, "1 passed, 0 failed\n") << c.within;
        else
            EXPECT_EQ(result.output, "test.fest:2: until visible flag within " + c.within + ": after " + c.within +
                                         " s, found \"flag\" hidden\n0 passed, 1 failed\n");
        EXPECT_EQ(result.exitCode, c.holds ? 0 : 1) << c.within;
    }
}

TEST_F(ScriptGestures, UntilStopsWaitingTheFrameItHoldsAndAFailedOneWaitsItsWholeTime)
{
    const ScriptResult result = runOnPad("tap pad\n"
                                         "until visible flag within 10\n"
                                         "tap pad\n"
                                         "until ended within 0.25\n"
                                         "tap pad\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "test.fest:4: until ended within 0.25: after 0.25 s, found the application running\n"
                             "1 passed, 1 failed\n");
    const auto began = phase('b'), ended = phase('e');
    ASSERT_EQ(began.size(), 3u);
    // The second tap starts on the frame the flag appears and not after the 600 frames that 10 s
    // would take.
    EXPECT_EQ(began[1].frame, ended[0].frame + 30);
    // The failed `until` uses up 0.25 s, or 15 frames, and the script then goes on to the third
    // tap.
    EXPECT_EQ(began[2].frame, ended[1].frame + 15);
}

}  // namespace
}  // namespace festoria::script::testing
