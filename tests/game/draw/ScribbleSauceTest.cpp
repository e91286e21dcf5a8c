// The drawing surface driven by real touches on the frame clock: where strokes paint and in which
// colour (read back from the canvas and from the screen), the points along a finger's move, the
// stages the owner hears, taps with and without the first point stamped, a refused or disabled
// surface, short moves, clearing, and a new colour or brush size.

#include "ScribbleSauce.h"

#include "PackRoot.h"
#include "support/RunningLayer.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "io/Image.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using stage::Color3B;
using stage::Vec2;

namespace {

constexpr const char* kBrush = "PNG/letter/brush.png";  // 20 x 20, soft edge, opaque middle
// Half the side of the brush picture. The tests work out the edges of a stroke from it, so it has
// to change together with the picture.
constexpr float kBrushRadius = 10;
// Away from (0, 0) on purpose of the checks: canvas point (40, 60) is world point (140, 260),
// which lies above the 150-high canvas. Touch points used without conversion would miss it.
const Vec2 kSurfaceOrigin{100, 200};
const stage::Size kSurfaceSize{200, 150};

class ScribbleSauceTest : public testing::Test {
protected:
    ScribbleSauceTest()
    {
        // The members have been built by the time this body runs, so the pack's search paths are
        // set and the layer is running before the brush picture is loaded.
        surface = ScribbleSauce::create(kSurfaceSize);
        surface->setPosition(kSurfaceOrigin);
        running.layer()->addChild(surface);
        // Painting needs both a brush and drawEnabled. The tests that take one of them away expect
        // an empty canvas.
        surface->setBrush(stage::Sprite::create(kBrush));
        surface->drawEnabled = true;
        surface->touchCallback = [this](stage::Touch*, ScribbleSauce::touchType type) { heard.push_back(type); };
    }

    stage::testkit::HeadlessStage& stage() { return running.stage(); }
    // A world point at surface (canvas) point (x, y).
    static Vec2 at(float x, float y) { return kSurfaceOrigin + Vec2{x, y}; }

    // A finger from `from` to `to` in `moves` equal moves, one a frame.
    void stroke(Vec2 from, Vec2 to, int moves)
    {
        // A frame passes after each event, so the surface gets the moves one by one instead of
        // several within a frame.
        stage().touchDown(0, from);
        stage().step();
        for (int i = 1; i <= moves; ++i) {
            // Each point is worked out from the start instead of being added to the last one, so
            // rounding does not build up: x 40 to 160 in 12 moves goes 50, 60 and so on to 160.
            // With 0 moves the loop is skipped and the stroke becomes a tap.
            stage().touchMove(0, from + (to - from) * (static_cast<float>(i) / moves));
            stage().step();
        }
        stage().touchUp(0, to);
        stage().step();
    }

    // The canvas pixel whose lower-left corner is surface point (x, y), straight RGBA.
    stage::Color4B canvasPixel(int x, int y) const
    {
        const stage::Image image = surface->getCanvas()->newImage();
        // Image rows count from the top while surface points count from the bottom, hence the
        // flip: on the 150-row canvas, y 60 is row 89.
        const uint8_t* p = image.pixelAt(x, image.height() - 1 - y);
        return {p[0], p[1], p[2], p[3]};
    }
    // Any alpha above 0 counts, so the faint edge of the brush is included and a result of 0 means
    // a wholly transparent canvas.
    int paintedPixels() const
    {
        const stage::Image image = surface->getCanvas()->newImage();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += image.pixelAt(x, y)[3] != 0;
        return painted;
    }
    static void expectOpaque(stage::Color4B pixel, Color3B color, const std::string& where)
    {
        // Alpha has to be exact, while each colour channel may be off by 2, which leaves room for
        // rounding when the stamps are blended.
        EXPECT_EQ(pixel.a, 255) << where;
        EXPECT_LE(std::abs(pixel.r - color.r), 2) << where;
        EXPECT_LE(std::abs(pixel.g - color.g), 2) << where;
        EXPECT_LE(std::abs(pixel.b - color.b), 2) << where;
    }

    // Keep this before running: members are built in this order and destroyed in reverse, so the
    // search paths are set before the stage starts and put back after it is gone.
    PackRoot pack;
    RunningLayer running;
    // A plain pointer that owns nothing; the surface lives as a child of the running layer.
    ScribbleSauce* surface = nullptr;
    std::vector<ScribbleSauce::touchType> heard;
};

using Stages = std::vector<ScribbleSauce::touchType>;

TEST_F(ScribbleSauceTest, IsACanvasOfItsOwnSizeCentredInIt)
{
    EXPECT_EQ(surface->getContentSize(), kSurfaceSize);
    EXPECT_EQ(surface->getCanvasSize(), kSurfaceSize);
    ASSERT_EQ(surface->getCanvas()->getParent(), surface);
    // Half of the 200 x 150 surface in each direction.
    EXPECT_EQ(surface->getCanvas()->getPosition(), (Vec2{100, 75}));
    EXPECT_EQ(surface->getCanvas()->newImage().width(), 200);
    EXPECT_EQ(surface->getDrawColor(), Color3B::WHITE);
    EXPECT_FLOAT_EQ(surface->getBrushScale(), 1.0f);
    EXPECT_FLOAT_EQ(surface->getEnabel(), 1.0f);
    EXPECT_FALSE(surface->getTouchBeginEnable());

    ScribbleSauce* odd = ScribbleSauce::create({120.7f, 80.2f});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getCanvas()->newImage().width(), 120) << "whole pixels";
    EXPECT_EQ(odd->getCanvas()->newImage().height(), 80);
    // A side without one whole pixel leaves no canvas to make, and create answers null. The 0.5 x
    // 0.5 size fails because it is cut down to 0 x 0, not rounded up.
    EXPECT_EQ(ScribbleSauce::create({0, 50}), nullptr);
    EXPECT_EQ(ScribbleSauce::create({0.5f, 0.5f}), nullptr);
}

TEST_F(ScribbleSauceTest, PointsAlongAMoveAreOnePerStepFromTheStartStoppingBeforeTheEnd)
{
    // The expected points fit a walk over whole distances from 0, staying below the length cut to
    // a whole number, with the step cut likewise and at least 1. Length 10 at step 3 gives 0, 3, 6
    // and 9; step 2.5 walks as 2; length 2.5 counts as 2 and gives 0 and 1; length 0.9 counts as 0
    // and gives nothing.
    const struct {
        Vec2 from, to;
        float step;
        std::vector<Vec2> expected;
    } cases[] = {
        {{0, 0}, {5, 0}, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {{10, 10}, {13, 14}, 1, {{10, 10}, {10.6f, 10.8f}, {11.2f, 11.6f}, {11.8f, 12.4f}, {12.4f, 13.2f}}},
        {{0, 0}, {0, -2.5f}, 1, {{0, 0}, {0, -1}}},
        {{0, 0}, {0.9f, 0}, 1, {}},
        {{3, 3}, {3, 3}, 1, {}},
        {{0, 0}, {10, 0}, 3, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
        {{0, 0}, {10, 0}, 2.5f, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}},
        {{0, 0}, {10, 0}, 50, {{0, 0}}},
        // A step under one would never move on; it still walks one point at a time.
        {{0, 0}, {3, 0}, 0.5f, {{0, 0}, {1, 0}, {2, 0}}},
        {{0, 0}, {3, 0}, -1, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const auto& c : cases) {
        const std::vector<Vec2> points = surface->interpolate(c.from, c.to, c.step);
        // The sizes have to agree before the loop below, which uses one index for both lists.
        ASSERT_EQ(points.size(), c.expected.size()) << c.to.x << "," << c.to.y << " step " << c.step;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-4) << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-4) << i;
        }
    }
    // An end point that is not finite gives no usable length, so the answer has to be an empty
    // list and not a walk without end.
    EXPECT_TRUE(surface->interpolate({0, 0}, {NAN, 0}, 1).empty());
    EXPECT_TRUE(surface->interpolate({0, 0}, {INFINITY, 0}, 1).empty());
}

TEST_F(ScribbleSauceTest, AStrokePaintsItsPathInThePenColourOnTheCanvasAndTheScreen)
{
    const Color3B blue{50, 140, 230};
    surface->setDrawColor(blue);
    stroke(at(40, 60), at(160, 60), 12);

    // One began, one moved for each of the 12 moves, and one ended.
    EXPECT_EQ(heard, (Stages{ScribbleSauce::TOUCH_BEGAN, ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_MOVED,
                             ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_MOVED,
                             ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_MOVED,
                             ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_MOVED,
                             ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_ENDED}));
    // The stroke is solid from x 40 on, although touching down stamps nothing by default: the
    // points along the first move include the move's own start.
    for (int x : {40, 70, 100, 130, 158})
        expectOpaque(canvasPixel(x, 60), blue, "on the stroke at x " + std::to_string(x));
    // The band is the brush's width: its soft edge thins out, nothing beyond it.
    EXPECT_EQ(canvasPixel(100, 60 + kBrushRadius + 1).a, 0);
    // A pixel reaches one point up from its y, so the pixel at 48 ends at 49, a point below the
    // band's edge at 50. The pixel at 71 starts a point above the edge at 70. That is why the
    // offsets are 2 below and 1 above.
    EXPECT_EQ(canvasPixel(100, 60 - kBrushRadius - 2).a, 0);
    EXPECT_GT(canvasPixel(100, 60 + kBrushRadius - 3).a, 0);
    EXPECT_EQ(canvasPixel(40 - kBrushRadius - 2, 60).a, 0) << "nothing before the first point";
    // The stroke ends at x 160 and the brush reaches 10 further, so nothing may show past 170.
    EXPECT_EQ(canvasPixel(170 + 2, 60).a, 0);

    // The added halves aim at the middle of canvas pixel (100, 60), clear of the border between
    // two pixels.
    const stage::Color4B onScreen = stage().pixelAt(at(100.5f, 60.5f));
    EXPECT_LE(std::abs(onScreen.r - blue.r), 2);
    EXPECT_LE(std::abs(onScreen.g - blue.g), 2);
    EXPECT_LE(std::abs(onScreen.b - blue.b), 2);
    // No check depends on this picture; it goes to the temporary folder for viewing.
    stage().saveScreenshot(testing::TempDir() + "scribble_stroke.png");
}

TEST_F(ScribbleSauceTest, ATapLeavesADotOnlyWhenTheFirstPointIsStamped)
{
    for (bool stampFirst : {true, false}) {
        // Both rounds share one canvas, so the dot of the first round has to be cleared before the
        // second one expects no paint at all.
        surface->reset();
        surface->setTouchBeginEnable(stampFirst);
        surface->setDrawColor({230, 60, 120});
        stage().tap(at(100, 75));
        if (stampFirst) {
            expectOpaque(canvasPixel(100, 75), {230, 60, 120}, "the dot's middle");
            // One 20 x 20 stamp covers at most 400 pixels, and the bound of 500 leaves some slack
            // above that.
            EXPECT_LT(paintedPixels(), static_cast<int>(4 * kBrushRadius * kBrushRadius + 100)) << "one stamp";
        } else {
            EXPECT_EQ(paintedPixels(), 0);
        }
    }
}

TEST_F(ScribbleSauceTest, WithoutDrawingOrABrushStrokesPaintNothingAndMovesAreUnheard)
{
    const struct {
        const char* why;
        bool drawEnabled;
        bool brush;
        bool cancel;
        Stages expected;
    } cases[] = {
        {"drawing off", false, true, false, {ScribbleSauce::TOUCH_BEGAN, ScribbleSauce::TOUCH_ENDED}},
        {"drawing off, cancelled", false, true, true, {ScribbleSauce::TOUCH_BEGAN, ScribbleSauce::TOUCH_CANCELLED}},
        {"no brush", true, false, false, {ScribbleSauce::TOUCH_BEGAN, ScribbleSauce::TOUCH_ENDED}},
    };
    // With the first point stamped as well, a surface that ignored the flag or the missing brush
    // would leave a mark at touch down, before any move.
    surface->setTouchBeginEnable(true);
    for (const auto& c : cases) {
        // The cases share one surface, so what was heard has to be emptied. The canvas is not
        // cleared between them, and paint left by one case would also fail the next.
        heard.clear();
        surface->drawEnabled = c.drawEnabled;
        surface->setBrush(c.brush ? stage::Sprite::create(kBrush) : nullptr);
        stage().touchDown(0, at(40, 60));
        stage().step();
        stage().touchMove(0, at(90, 60));
        stage().step();
        if (c.cancel)
            stage().touchCancel(0, at(90, 60));
        else
            stage().touchUp(0, at(90, 60));
        stage().step();
        // The finger did move in each case, yet no moved stage is expected: with drawing off or no
        // brush, the owner hears just the beginning and the end.
        EXPECT_EQ(heard, c.expected) << c.why;
        EXPECT_EQ(paintedPixels(), 0) << c.why;
    }
}

TEST_F(ScribbleSauceTest, ADisabledSurfaceRefusesNewTouchesButAStrokeUnderWayGoesOn)
{
    surface->setEnabel(0);
    stroke(at(40, 60), at(160, 60), 6);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(paintedPixels(), 0);

    surface->setEnabel(1.0f);
    stage().touchDown(0, at(40, 60));
    stage().step();
    // Switched off between touch down and the move. The flag decides whether a new touch is taken,
    // so this stroke still paints and reports its end.
    surface->setEnabel(0);
    stage().touchMove(0, at(100, 60));
    stage().step();
    stage().touchUp(0, at(100, 60));
    stage().step();
    EXPECT_EQ(heard, (Stages{ScribbleSauce::TOUCH_BEGAN, ScribbleSauce::TOUCH_MOVED, ScribbleSauce::TOUCH_ENDED}));
    expectOpaque(canvasPixel(70, 60), Color3B::WHITE, "the stroke begun while enabled");
}

TEST_F(ScribbleSauceTest, MovesShorterThanAPointPaintNothingAndAreNotAddedUp)
{
    stage().touchDown(0, at(40, 60));
    stage().step();
    for (int i = 1; i <= 4; ++i) {
        // The moves go to x 40.6, 41.2, 41.8 and 42.4. Together they cover 2.4 points, but each is
        // 0.6 long and so yields no point to stamp.
        stage().touchMove(0, at(40 + 0.6f * i, 60));
        stage().step();
    }
    // One began and four moved.
    EXPECT_EQ(heard.size(), 5u) << "each move is heard";
    EXPECT_EQ(paintedPixels(), 0);
    // From 42.4 to 43.4 is one whole point, measured from the last move and not from where the
    // finger came down.
    stage().touchMove(0, at(43.4f, 60));
    stage().step();
    EXPECT_GT(paintedPixels(), 0) << "a move of one point stamps";
}

TEST_F(ScribbleSauceTest, ResetClearsTheCanvasAndLaterStrokesPaintAgain)
{
    stroke(at(40, 60), at(160, 60), 6);
    ASSERT_GT(paintedPixels(), 0);
    surface->reset();
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_EQ(canvasPixel(100, 60).a, 0);
    surface->setDrawColor({60, 180, 90});
    // At y 100 the new band covers 90 to 110 and stays clear of the old one at 50 to 70, so paint
    // at (100, 60) could come from nothing but the cleared stroke.
    stroke(at(40, 100), at(160, 100), 6);
    expectOpaque(canvasPixel(100, 100), {60, 180, 90}, "after reset");
    EXPECT_EQ(canvasPixel(100, 60).a, 0) << "the old stroke stays gone";
}

TEST_F(ScribbleSauceTest, ANewColourOrBrushSizeChangesOnlyLaterStamps)
{
    const Color3B red{230, 60, 120}, green{60, 180, 90};
    surface->setDrawColor(red);
    stroke(at(30, 40), at(170, 40), 7);
    surface->setDrawColor(green);
    surface->setBrushScale(2);
    // At twice the size this band covers y 90 to 130, well above the first one at 30 to 50, so
    // neither stroke can hide a change in the other.
    stroke(at(30, 110), at(170, 110), 7);

    expectOpaque(canvasPixel(100, 40), red, "the first stroke keeps its colour");
    expectOpaque(canvasPixel(100, 110), green, "the second stroke");
    EXPECT_EQ(canvasPixel(100, 40 + kBrushRadius + 1).a, 0) << "first stroke at brush size";
    // Here y is 125, which is 15 from the middle: past the plain radius of 10 but within the
    // doubled one of 20.
    EXPECT_GT(canvasPixel(100, 110 + 1.5f * kBrushRadius).a, 0) << "second stroke twice as wide";
    EXPECT_EQ(canvasPixel(100, 110 + 2 * kBrushRadius + 1).a, 0);
}

TEST_F(ScribbleSauceTest, APlainStampIgnoresColourAndSize)
{
    surface->setDrawColor({230, 60, 120});
    surface->setBrushScale(3);
    // Stamps directly, with no touch involved. The argument is a world point, and the mark is
    // looked up at the matching canvas point.
    surface->paint(at(100, 75));
    expectOpaque(canvasPixel(100, 75), Color3B::WHITE, "untinted");
    // At scale 3 the stamp would reach 30 points from its middle, so an empty pixel 11 points away
    // shows that the scale was not applied.
    EXPECT_EQ(canvasPixel(100, 75 + kBrushRadius + 1).a, 0) << "unscaled";
    EXPECT_GT(canvasPixel(100, 75 + kBrushRadius - 3).a, 0);
}

TEST_F(ScribbleSauceTest, TouchesGoOnToWhatLiesBeneath)
{
    int beneath = 0;
    size_t heardBefore = 0;
    stage::Node* under = stage::Node::create();
    // Placed below the surface, so with scene graph priority its listener is asked after the
    // surface's own.
    running.layer()->addChild(under, -1);
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](stage::Touch*, stage::Event*) {
        // Notes how many stages the surface had reported by the time this listener was asked; one
        // means its began came first.
        heardBefore = heard.size();
        return ++beneath > 0;
    };
    stage().director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);

    stroke(at(40, 60), at(100, 60), 3);
    // The count would stay 0 if the surface kept the touch to itself.
    EXPECT_EQ(beneath, 1);
    EXPECT_EQ(heardBefore, 1u) << "the surface, drawn on top, hears it first";
}

}  // namespace
