// Widget touches: hit test, the event sequence of a touch, gating by enabled and visible states and
// by clipping ancestors, swallowing, and callbacks that remove their widget.

#include "UiTestSupport.h"

#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"

#include <functional>

namespace stage::uitest {
namespace {

class WidgetTouchTest : public UiTest {
protected:
    // A 100 × 50 touchable widget with its lower-left corner at `corner` under `parent`.
    Widget* addWidget(Node* parent, Vec2 corner = {100, 100})
    {
        Widget* widget = Widget::create();
        widget->setContentSize({100, 50});
        // With this anchor the position is the lower-left corner, and a rotation turns the widget
        // about that corner; the hit test of the turned widget counts on both.
        widget->setAnchorPoint({0, 0});
        widget->setPosition(corner);
        widget->setTouchEnabled(true);
        parent->addChild(widget);
        return widget;
    }
};

struct SequenceCase {
    const char* what;
    Vec2 down;
    // May be empty: the finger then leaves at the point where it went down.
    std::vector<Vec2> moves;
    bool cancel;  // the finger is cancelled at the last point instead of lifted
    // Empty when the widget must hear nothing at all, in which case no click is expected either.
    std::vector<std::string> expected;
    friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.what; }
};

class TouchSequenceTest : public WidgetTouchTest, public ::testing::WithParamInterface<SequenceCase> {};

// Plays one finger's path and compares the whole log, so an extra event fails as well as a missing
// one. The last row goes down at y 150, the top edge, which already counts as outside; moving onto
// the widget afterwards does not start a touch.
TEST_P(TouchSequenceTest, ReportsTheTouchAsItHappens)
{
    const SequenceCase& c = GetParam();
    Widget* widget = addWidget(scene);
    std::vector<std::string> log;
    recordTouches(widget, log);
    int clicks = 0;
    widget->addClickEventListener([&](Ref* sender) {
        EXPECT_EQ(sender, widget);
        ++clicks;
    });

    stage->touchDown(0, c.down);
    for (Vec2 point : c.moves)
        stage->touchMove(0, point);
    // The empty case is split off because back() on an empty list is undefined.
    const Vec2 last = c.moves.empty() ? c.down : c.moves.back();
    if (c.cancel)
        stage->touchCancel(0, last);
    else
        stage->touchUp(0, last);

    EXPECT_EQ(log, c.expected);
    // One click exactly where the log ends with ENDED. Lifting at (250, 125) gives CANCELED and so
    // no click, while going out and coming back in still gives one.
    EXPECT_EQ(clicks, !c.expected.empty() && c.expected.back() == "ENDED" ? 1 : 0) << "a click is a release inside";
    // Holds for every row: however the touch ended, the highlight must be gone.
    EXPECT_FALSE(widget->isHighlighted());
}

// The widget covers x 100..200, y 100..150.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchSequenceTest,
    ::testing::Values(SequenceCase{"tap inside", {150, 125}, {}, false, {"BEGAN", "ENDED"}},
                      SequenceCase{"drag inside", {150, 125}, {{160, 130}}, false, {"BEGAN", "MOVED", "ENDED"}},
                      SequenceCase{"release outside", {150, 125}, {{250, 125}}, false, {"BEGAN", "MOVED", "CANCELED"}},
                      SequenceCase{"out and back in", {150, 125}, {{250, 125}, {190, 140}}, false,
                                   {"BEGAN", "MOVED", "MOVED", "ENDED"}},
                      SequenceCase{"cancelled inside", {150, 125}, {}, true, {"BEGAN", "CANCELED"}},
                      SequenceCase{"begins just outside", {150, 150}, {{150, 125}}, false, {}}),
    CaseName());

TEST_F(WidgetTouchTest, HighlightFollowsTheFingerAndPositionsAreKept)
{
    Widget* widget = addWidget(scene);
    stage->touchDown(0, Vec2{150, 125});
    EXPECT_TRUE(widget->isHighlighted());
    stage->touchMove(0, Vec2{300, 125});
    EXPECT_FALSE(widget->isHighlighted()) << "off the widget";
    stage->touchMove(0, Vec2{110, 101});
    EXPECT_TRUE(widget->isHighlighted());
    // Lifted at a point that no move has reported, so the last move position, (110, 101), and the
    // end position, (111, 102), can be told apart.
    stage->touchUp(0, Vec2{111, 102});
    EXPECT_EQ(widget->getTouchBeganPosition(), (Vec2{150, 125}));
    EXPECT_EQ(widget->getTouchMovePosition(), (Vec2{110, 101}));
    EXPECT_EQ(widget->getTouchEndPosition(), (Vec2{111, 102}));
}

TEST_F(WidgetTouchTest, HitTestUsesTheTransformedContentRectangle)
{
    Node* panel = Node::create();
    panel->setPosition(300, 300);
    panel->setScale(2);
    scene->addChild(panel);
    Widget* widget = addWidget(panel, {0, 0});
    widget->setRotation(90);  // clockwise about the lower-left corner: covers x 0..100, y -200..0 (scaled)

    // After the turn the widget's width of 100 runs downwards and its height of 50 to the right.
    // Doubled by the panel and placed at (300, 300), it covers x 300..400 and y 100..300. Unturned
    // it would cover x 300..500 and y 300..400, which holds the second point; the third is 10
    // points past the right edge.
    EXPECT_TRUE(widget->hitTest({350, 200}));
    EXPECT_FALSE(widget->hitTest({350, 320})) << "where it lay before turning";
    EXPECT_FALSE(widget->hitTest({410, 200}));
}

// Each case makes the widget untouchable in one way; undoing it makes the widget touchable again.
struct GateCase {
    const char* what;
    // Both get the widget and its parent, so a row can act on either. unblock has to undo exactly
    // what block did, because the test taps the same widget again.
    std::function<void(Widget* widget, Widget* parent)> block, unblock;
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }
};

class TouchGateTest : public WidgetTouchTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(TouchGateTest, BlockedWidgetsHearNothing)
{
    Widget* parent = Widget::create();
    // The parent stays at the origin, so the widget keeps its screen rectangle, x 100..200 and y
    // 100..150, and both taps aim at its centre.
    parent->setAnchorPoint({0, 0});
    scene->addChild(parent);
    Widget* widget = addWidget(parent);
    std::vector<std::string> log;
    recordTouches(widget, log);

    GetParam().block(widget, parent);
    stage->tap(Vec2{150, 125});
    EXPECT_TRUE(log.empty());

    GetParam().unblock(widget, parent);
    // The same tap now gets through, which shows that the block alone had silenced the widget and
    // that the blocked touch left nothing behind.
    stage->tap(Vec2{150, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN", "ENDED"}));
}

// The two ancestor rows change the parent and leave the widget's own flags on, so they pass only
// if the states above the widget are checked too.
INSTANTIATE_TEST_SUITE_P(
    Gates, TouchGateTest,
    ::testing::Values(
        GateCase{"disabled", [](Widget* w, Widget*) { w->setEnabled(false); }, [](Widget* w, Widget*) { w->setEnabled(true); }},
        GateCase{"disabled ancestor", [](Widget*, Widget* p) { p->setEnabled(false); },
                 [](Widget*, Widget* p) { p->setEnabled(true); }},
        GateCase{"invisible", [](Widget* w, Widget*) { w->setVisible(false); }, [](Widget* w, Widget*) { w->setVisible(true); }},
        GateCase{"invisible ancestor", [](Widget*, Widget* p) { p->setVisible(false); },
                 [](Widget*, Widget* p) { p->setVisible(true); }},
        GateCase{"touch switched off", [](Widget* w, Widget*) { w->setTouchEnabled(false); },
                 [](Widget* w, Widget*) { w->setTouchEnabled(true); }}),
    CaseName());

TEST_F(WidgetTouchTest, DisablingShowsTheDisabledLookButBrightnessAloneKeepsTouches)
{
    Widget* widget = addWidget(scene);
    // setEnabled switches the look along with the touches, in both directions. setBright further
    // down changes the look alone, so the tap still arrives.
    widget->setEnabled(false);
    EXPECT_FALSE(widget->isBright());
    widget->setEnabled(true);
    EXPECT_TRUE(widget->isBright());

    std::vector<std::string> log;
    recordTouches(widget, log);
    widget->setBright(false);
    stage->tap(Vec2{150, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN", "ENDED"}));
}

// Three clipping parents, each showing only x 0..150 of the widget that spans x 100..200.
struct ClipCase {
    const char* what;
    // Returns a parent that is already in the scene; the test then adds the widget to it, so each
    // row differs only in what does the clipping.
    std::function<Node*(Scene* scene)> makeClippingParent;
    friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.what; }
};

class ClippedTouchTest : public WidgetTouchTest, public ::testing::WithParamInterface<ClipCase> {};

// The clip edge at x 150 cuts the widget in half: x 125 is visible, x 175 lies in its rectangle
// but is hidden. Clipping ancestors have to count both when the finger goes down and when it
// lifts.
TEST_P(ClippedTouchTest, HitOnlyWhereVisible)
{
    Node* parent = GetParam().makeClippingParent(scene);
    Widget* widget = addWidget(parent);
    std::vector<std::string> log;
    recordTouches(widget, log);

    stage->tap(Vec2{175, 125});
    EXPECT_TRUE(log.empty()) << "the clipped-off part";
    stage->tap(Vec2{125, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN", "ENDED"}));
    // Drops the two entries of the tap, so that the comparison below sees the next touch alone.
    log.clear();

    // Begins on the visible half. The release at x 175 is still inside the widget's own rectangle,
    // so it is the clip that turns it into CANCELED.
    stage->touchDown(0, Vec2{125, 125});
    stage->touchUp(0, Vec2{175, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN", "CANCELED"})) << "released where it is clipped";
}

INSTANTIATE_TEST_SUITE_P(
    Parents, ClippedTouchTest,
    ::testing::Values(ClipCase{"clipping layout",
                               [](Scene* scene) -> Node* {
                                   // No position is set, so the panel covers x 0..150 and y 0..300
                                   // on screen and the widget's coordinates in it are also world
                                   // coordinates. A layout does not clip by default, so clipping
                                   // has to be switched on.
                                   ui::Layout* panel = ui::Layout::create();
                                   panel->setContentSize({150, 300});
                                   panel->setClippingEnabled(true);
                                   scene->addChild(panel);
                                   return panel;
                               }},
                      ClipCase{"clipping node",
                               [](Scene* scene) -> Node* {
                                   // The stencil's area is the clip here, with the same 150 × 300
                                   // as the other two rows.
                                   LayerColor* stencil = LayerColor::create(Color4B::WHITE, 150, 300);
                                   ClippingNode* clip = ClippingNode::create(stencil);
                                   scene->addChild(clip);
                                   return clip;
                               }},
                      ClipCase{"scroll view",
                               [](Scene* scene) -> Node* {
                                   // Nothing switches clipping on here: a scroll view clips by
                                   // itself. The widget ends up in its inner container, so the
                                   // clipping ancestor is its grandparent and not its direct
                                   // parent.
                                   ui::ScrollView* view = ui::ScrollView::create();
                                   view->setContentSize({150, 300});
                                   scene->addChild(view);
                                   return view;
                               }}),
    CaseName());

TEST_F(WidgetTouchTest, TheTopWidgetSwallowsUnlessToldNotTo)
{
    // Both widgets cover the same rectangle, and the one added later lies on top and gets the
    // touch first.
    Widget* below = addWidget(scene);
    Widget* above = addWidget(scene);
    std::vector<std::string> belowLog, aboveLog;
    recordTouches(below, belowLog);
    recordTouches(above, aboveLog);

    stage->tap(Vec2{150, 125});
    // BEGAN and ENDED of one tap. The logs are not cleared in between, so the second tap brings
    // this one to 4, while the lower widget's holds that second tap alone.
    EXPECT_EQ(aboveLog.size(), 2u);
    EXPECT_TRUE(belowLog.empty());

    // The touch now goes on to the widget below, and the upper one still hears it as before.
    above->setSwallowTouches(false);
    stage->tap(Vec2{150, 125});
    EXPECT_EQ(aboveLog.size(), 4u);
    EXPECT_EQ(belowLog, (std::vector<std::string>{"BEGAN", "ENDED"}));
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveItsWidget)
{
    Widget* widget = addWidget(scene);
    bool clicked = false;
    // The touch listener hears ENDED before the click listener runs, so the widget leaves the
    // scene in the middle of its own release. It has to stay alive until the click has been
    // reported.
    widget->addTouchEventListener([&](Ref*, TouchType type) {
        if (type == TouchType::ENDED)
            widget->removeFromParent();
    });
    widget->addClickEventListener([&](Ref*) { clicked = true; });
    stage->tap(Vec2{150, 125});
    // Runs a frame on the changed scene. From the tap on, the test no longer touches widget, since
    // nothing here keeps it alive after its removal.
    stage->step();
    EXPECT_TRUE(clicked) << "the release finishes on the removed widget";
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(WidgetTouchTest, AnEmptyCallbackRemovesTheOldOne)
{
    Widget* widget = addWidget(scene);
    std::vector<std::string> log;
    recordTouches(widget, log);
    // An empty function takes the place of the old listener, and the tap that follows has to get
    // by without calling it.
    widget->addTouchEventListener(nullptr);
    stage->tap(Vec2{150, 125});
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace stage::uitest
