// The stroke node: where the points of a finger stroke lie, when a stroke counts, and that every
// touch reaches it and goes on to the listeners below. Real touches through the dispatcher.

#include "MoveAddNode.h"

#include "support/RunningLayer.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "io/Image.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using stage::Size;
using stage::Vec2;

namespace {

// Checks how a finger stroke becomes evenly spaced points, through direct calls for the arithmetic
// and simulated touches for the behaviour. StrokeScene holds a node ready to draw and collects
// what it sends through its paint and touch callbacks; the tests compare these records with
// expected points and stages. Points reach the paint callback in batches, and the last point made,
// not the finger's position, is where the next move is measured from. Drawing needs both a brush
// and the ready flag, and the later tests take these away one by one or look at the canvas and the
// brush's ownership.
void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, const std::string& what)
{
    // A wrong count leaves the helper here, before the loop could index past the end of the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << what << " point " << i;
    }
}

// The brush has a size but no picture, which is enough because the spacing depends on the size
// alone. Nothing but the creation reference holds it yet, so hand it to a node or a RefPtr before
// the frame ends.
stage::Sprite* brushOfSize(Size size)
{
    stage::Sprite* brush = stage::Sprite::create();
    brush->setContentSize(size);
    return brush;
}

// A stroke node on a running layer, ready to draw with a 40 x 30 brush (spacing 18.3), recording
// every batch of points and every stage of every stroke.
class StrokeScene {
public:
    StrokeScene()
    {
        node = MoveAddNode::create({300, 200});
        node->setPosition(200, 300);
        scene.layer()->addChild(node);
        node->setBrush(brushOfSize({40, 30}));
        node->drawEnabled = true;
        // Both callbacks capture this, so a StrokeScene must stay where it was built and not be
        // copied.
        node->paintCallback = [this](const std::vector<Vec2>& points) { batches.push_back(points); };
        node->touchCallback = [this](stage::Touch*, MoveAddNode::touchType type) { stages.push_back(type); };
    }

    // Joins the batches in the order they arrived, for tests that do not care how the points were
    // split up.
    std::vector<Vec2> allPoints() const
    {
        std::vector<Vec2> all;
        for (const auto& batch : batches)
            all.insert(all.end(), batch.begin(), batch.end());
        return all;
    }

    stage::testkit::HeadlessStage& stage() { return scene.stage(); }

    RunningLayer scene;
    MoveAddNode* node = nullptr;
    std::vector<std::vector<Vec2>> batches;
    std::vector<MoveAddNode::touchType> stages;
};

TEST(MoveAddNode, InterpolationPutsPointsAtWholeMultiplesOfTheStepShortOfTheEnd)
{
    // Step and length both lose their fraction first. For 100 with step 18.3 the points lie at 18,
    // 36, 54, 72 and 90, as 108 is past the end. The diagonal is 50 long, so a step covers 18/50 =
    // 0.36 of it: (10.8, 14.4). A point that would fall on the end itself is left out, as with 60
    // and step 20, or 18.9 cut to 18.
    struct Case {
        const char* name;
        Vec2 from, to;
        float step;
        std::vector<Vec2> points;
    } cases[] = {
        {"along x", {0, 0}, {100, 0}, 18.3f, {{18, 0}, {36, 0}, {54, 0}, {72, 0}, {90, 0}}},
        {"downwards from an offset", {10, 60}, {10, 0}, 20, {{10, 40}, {10, 20}}},
        {"diagonal", {0, 0}, {30, 40}, 18.3f, {{10.8f, 14.4f}, {21.6f, 28.8f}}},
        {"length just past the step", {0, 0}, {19, 0}, 18.3f, {{18, 0}}},
        {"length truncated onto the step", {0, 0}, {18.9f, 0}, 18.3f, {}},
        {"shorter than the step", {0, 0}, {10, 0}, 18.3f, {}},
        {"no length", {5, 5}, {5, 5}, 18.3f, {}},
        // A step that truncates to nothing would never advance.
        {"step under one point", {0, 0}, {100, 0}, 0.5f, {}},
        {"negative step", {0, 0}, {100, 0}, -3, {}},
    };
    RunningLayer scene;
    MoveAddNode* node = MoveAddNode::create({10, 10});
    // The step is passed in, so the node needs no brush here.
    for (const Case& c : cases)
        expectPoints(node->interpolate(c.from, c.to, c.step), c.points, c.name);
}

TEST(MoveAddNode, BrushSpacingFollowsTheBrushesShorterSide)
{
    // The rows fit 0.66 times the shorter side, less 1.5: 30 gives 19.8 - 1.5 = 18.3, and 50 gives
    // 33 - 1.5 = 31.5. Swapping width and height changes nothing.
    struct Case {
        Size brush;
        float spacing;
    } cases[] = {
        {{40, 30}, 18.3f},
        {{30, 40}, 18.3f},
        {{100, 100}, 64.5f},
        {{50, 200}, 31.5f},
    };
    RunningLayer scene;
    MoveAddNode* node = MoveAddNode::create({10, 10});
    // Without a brush so far, the spacing is zero.
    EXPECT_EQ(node->getBrushSpacing(), 0);
    for (const Case& c : cases) {
        node->setBrush(brushOfSize(c.brush));
        EXPECT_NEAR(node->getBrushSpacing(), c.spacing, 1e-4f) << c.brush.width << " x " << c.brush.height;
    }
    // Taking the brush away leaves the spacing as it was.
    node->setBrush(nullptr);
    EXPECT_EQ(node->getBrush(), nullptr);
    EXPECT_NEAR(node->getBrushSpacing(), 31.5f, 1e-4f);
}

TEST(MoveAddNode, AMoveMakesPointsOnlyPastOnePointSixSpacings)
{
    // The threshold is 1.6 x 18.3 = 29.28, measured along the stroke in any direction, so 29 and
    // 29.2 make nothing and 30 does. The move by (18, 24) is 30 long, and its point lies 18/30 =
    // 0.6 of the way: (110.8, 114.4).
    struct Case {
        const char* name;
        Vec2 start, end;
        std::vector<Vec2> points;
        Vec2 lastPoint;
    } cases[] = {
        {"29 points: nothing", {100, 100}, {129, 100}, {}, {100, 100}},
        {"30 points: one, 18 along", {100, 100}, {130, 100}, {{118, 100}}, {118, 100}},
        {"30 points upwards and right", {100, 100}, {118, 124}, {{110.8f, 114.4f}}, {110.8f, 114.4f}},
        {"29.2 points to the left: nothing", {300, 500}, {270.8f, 500}, {}, {300, 500}},
        {"100 points: five, last at 90", {0, 0}, {100, 0}, {{18, 0}, {36, 0}, {54, 0}, {72, 0}, {90, 0}}, {90, 0}},
    };
    for (const Case& c : cases) {
        StrokeScene s;
        s.stage().touchDown(0, c.start);
        s.stage().touchMove(0, c.end);
        expectPoints(s.allPoints(), c.points, c.name);
        // One move gives at most one batch, however many points it makes.
        EXPECT_LE(s.batches.size(), 1u) << c.name;
        // The last point is the last one made, or the start if there was none; it does not follow
        // the finger to the end of the move.
        EXPECT_NEAR(s.node->getLastPoint().x, c.lastPoint.x, 1e-3f) << c.name;
        EXPECT_NEAR(s.node->getLastPoint().y, c.lastPoint.y, 1e-3f) << c.name;
        s.stage().touchUp(0, c.end);
    }
}

TEST(MoveAddNode, TheMovementPastTheLastPointCountsTowardsTheNextMove)
{
    StrokeScene s;
    s.stage().touchDown(0, Vec2(0, 0));
    s.stage().touchMove(0, Vec2(100, 0));
    // From the last point (90, 0): 20 more is within 1.6 spacings, 30 more is past it.
    s.stage().touchMove(0, Vec2(110, 0));
    EXPECT_EQ(s.batches.size(), 1u);
    // The distance is 120 - 90 = 30, past 29.28, and one step of 18 from 90 gives 108. Measured
    // from the ignored position 110 it would be 10 and make nothing.
    s.stage().touchMove(0, Vec2(120, 0));
    ASSERT_EQ(s.batches.size(), 2u);
    expectPoints(s.batches[1], {{108, 0}}, "second batch");
    s.stage().touchUp(0, Vec2(120, 0));
}

TEST(MoveAddNode, TheFirstPointIsPaintedOnlyWhenAskedForAndReadyToDraw)
{
    struct Case {
        const char* name;
        bool touchBeginEnable, drawEnabled, brush;
        bool painted;
    } cases[] = {
        {"default", false, true, true, false},
        {"asked for", true, true, true, true},
        {"asked for, not ready", true, false, true, false},
        {"asked for, no brush", true, true, false, false},
    };
    for (const Case& c : cases) {
        StrokeScene s;
        EXPECT_FALSE(s.node->getTouchBeginEnable());
        s.node->setTouchBeginEnable(c.touchBeginEnable);
        s.node->drawEnabled = c.drawEnabled;
        if (!c.brush)
            s.node->setBrush(nullptr);
        // A tap does not move, so a point recorded here can come only from the beginning of the
        // touch.
        s.stage().tap(Vec2(250, 400));
        expectPoints(s.allPoints(), c.painted ? std::vector<Vec2>{{250, 400}} : std::vector<Vec2>{}, c.name);
        // The stages are reported in every case, whether or not a point was painted.
        EXPECT_EQ(s.stages, (std::vector<MoveAddNode::touchType>{MoveAddNode::TOUCH_BEGAN, MoveAddNode::TOUCH_ENDED}))
            << c.name;
    }
}

TEST(MoveAddNode, ADisabledNodeRefusesNewStrokesButRemembersWhereTheyBegan)
{
    StrokeScene s;
    EXPECT_EQ(s.node->getEnabel(), 1.0f);
    s.node->setTouchBeginEnable(true);
    s.node->setEnabel(0);
    s.stage().touchDown(0, Vec2(150, 250));
    s.stage().touchMove(0, Vec2(250, 250));
    s.stage().touchUp(0, Vec2(250, 250));
    // The refused stroke yields neither points nor stages, although its move of 100 is long
    // enough; only its start is kept as the last point.
    EXPECT_TRUE(s.batches.empty());
    EXPECT_TRUE(s.stages.empty());
    EXPECT_EQ(s.node->getLastPoint(), Vec2(150, 250));

    // Switched off during a stroke: the stroke goes on.
    s.node->setEnabel(1);
    s.stage().touchDown(1, Vec2(0, 0));
    // The switch counts when a touch begins, so a stroke already accepted keeps painting. The
    // first expected point comes from the touch itself, the other five from the move.
    s.node->setEnabel(0);
    s.stage().touchMove(1, Vec2(100, 0));
    s.stage().touchUp(1, Vec2(100, 0));
    expectPoints(s.allPoints(), {{0, 0}, {18, 0}, {36, 0}, {54, 0}, {72, 0}, {90, 0}}, "stroke switched off");
}

TEST(MoveAddNode, MovesMakeNothingWithoutABrushOrBeforeTheOwnerIsReady)
{
    struct Case {
        const char* name;
        bool takeBrushAway;
    } cases[] = {{"brush taken away", true}, {"not ready", false}};
    for (const Case& c : cases) {
        StrokeScene s;
        s.stage().touchDown(0, Vec2(0, 0));
        // This move makes points at 18 and 36, which proves that the stroke works before something
        // is taken away.
        s.stage().touchMove(0, Vec2(50, 0));
        ASSERT_EQ(s.batches.size(), 1u) << c.name;
        if (c.takeBrushAway)
            s.node->setBrush(nullptr);
        else
            s.node->drawEnabled = false;
        // From 36 to 200 is far beyond the threshold, so distance cannot be why nothing is made.
        s.stage().touchMove(0, Vec2(200, 0));
        s.stage().touchUp(0, Vec2(200, 0));
        EXPECT_EQ(s.batches.size(), 1u) << c.name;
        // Ignored moves are not reported either; the end is.
        EXPECT_EQ(s.stages, (std::vector<MoveAddNode::touchType>{MoveAddNode::TOUCH_BEGAN, MoveAddNode::TOUCH_MOVED,
                                                                 MoveAddNode::TOUCH_ENDED}))
            << c.name;
    }
}

TEST(MoveAddNode, HearsTouchesAnywhereAndLetsThemGoOnToTheListenersBelow)
{
    RunningLayer scene;
    // Drawn first, so it hears touches after the stroke node.
    stage::Node* below = scene.addNode({640, 960}, {0, 0}, {0, 0});
    std::vector<std::string> heardBelow;
    auto* listener = stage::EventListenerTouchOneByOne::create();
    // The lower listener swallows what it gets, but it comes second, so this takes nothing from
    // the stroke node. What it hears shows that the stroke node let the touch pass.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](stage::Touch*, stage::Event*) { heardBelow.push_back("began"); return true; };
    listener->onTouchMoved = [&](stage::Touch*, stage::Event*) { heardBelow.push_back("moved"); };
    listener->onTouchEnded = [&](stage::Touch*, stage::Event*) { heardBelow.push_back("ended"); };
    listener->onTouchCancelled = [&](stage::Touch*, stage::Event*) { heardBelow.push_back("cancelled"); };
    below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    // Small and far from the fingers: there is no hit test.
    MoveAddNode* node = MoveAddNode::create({50, 50});
    node->setPosition(500, 800);
    scene.layer()->addChild(node);
    node->setBrush(brushOfSize({40, 30}));
    node->drawEnabled = true;
    std::vector<MoveAddNode::touchType> stages;
    node->touchCallback = [&](stage::Touch*, MoveAddNode::touchType type) { stages.push_back(type); };

    scene.stage().touchDown(0, Vec2(20, 20));
    // A move of 20 is too short to make points, yet it is still reported as a stage.
    scene.stage().touchMove(0, Vec2(40, 20));
    scene.stage().touchUp(0, Vec2(40, 20));
    // A second finger, to cover the cancelled ending as well.
    scene.stage().touchDown(1, Vec2(30, 30));
    scene.stage().touchCancel(1, Vec2(30, 30));

    using T = MoveAddNode;
    EXPECT_EQ(stages, (std::vector<T::touchType>{T::TOUCH_BEGAN, T::TOUCH_MOVED, T::TOUCH_ENDED, T::TOUCH_BEGAN,
                                                 T::TOUCH_CANCELLED}));
    EXPECT_EQ(heardBelow, (std::vector<std::string>{"began", "moved", "ended", "began", "cancelled"}));
}

TEST(MoveAddNode, TheCanvasIsCentredAndResetClearsIt)
{
    RunningLayer scene;
    // The fractional size tells two roundings apart: the node and the canvas centre keep the
    // fraction, (50.85, 30.1), while the canvas image is cut to 101 x 60 pixels.
    MoveAddNode* node = MoveAddNode::create({101.7f, 60.2f});
    scene.layer()->addChild(node);
    EXPECT_EQ(node->getContentSize(), Size(101.7f, 60.2f));
    stage::RenderTexture* canvas = node->getCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getParent(), node);
    EXPECT_EQ(canvas->getPosition(), Vec2(101.7f / 2, 60.2f / 2));

    // Fills the canvas with opaque red, so that reset() has something to clear. Afterwards every
    // byte must be zero, the alpha included.
    canvas->beginWithClear(1, 0, 0, 1);
    canvas->end();
    node->reset();
    const stage::Image image = canvas->newImage();
    EXPECT_EQ(image.width(), 101);
    EXPECT_EQ(image.height(), 60);
    EXPECT_TRUE(std::all_of(image.pixels().begin(), image.pixels().end(), [](uint8_t v) { return v == 0; }));
}

TEST(MoveAddNode, HoldsItsBrushUntilReplacedOrDestroyed)
{
    RunningLayer scene;
    stage::RefPtr<stage::Sprite> first = brushOfSize({40, 30});
    stage::RefPtr<stage::Sprite> second = brushOfSize({20, 20});
    stage::RefPtr<MoveAddNode> node = MoveAddNode::create({10, 10});
    scene.stage().step();  // the frame's end drops the creation references
    // One reference is left, the test's own, so the counts below change only through the node.
    ASSERT_EQ(first->getReferenceCount(), 1u);

    node->setBrush(first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Replacing the brush releases the old one and takes hold of the new one.
    node->setBrush(second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // The node was never added to a scene, so this drops its last reference and destroys it, which
    // gives the brush back.
    node = nullptr;
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

}  // namespace
