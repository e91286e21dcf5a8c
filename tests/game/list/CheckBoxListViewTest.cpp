// The tab strip over real check boxes tapped by a finger: which tab is chosen, which callback
// hears it and with what index, the disabled strip, grey tinting, choosing by index, the squash
// of every tap on the frame clock, and paging a scrolling strip.

#include "list/CheckBoxListView.h"

#include "ListStage.h"

#include "ui/CheckBox.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using stage::Color3B;
using stage::Node;
using stage::Vec2;
using stage::ui::CheckBox;

namespace {

// 60 x 40 boxes, unselected.
CheckBox* addBox(Node* parent, const std::string& name, Vec2 position)
{
    CheckBox* box = CheckBox::create(kSmall, "", kSmall, "", "");
    box->setName(name);
    box->setPosition(position);
    parent->addChild(box);
    return box;
}

// A container with tab0..tab2 at x = 100, 200, 300 (y 480) and, as its fourth child, a panel
// holding the check box "nested" at (500, 480).
struct Strip {
    // The layer holds the container and the strip keeps plain pointers into it, so a Strip must
    // not be used after its scene is gone. The panel is added last to take child index 3, which
    // the index tests rely on.
    explicit Strip(ListStage& scene)
    {
        container = Node::create();
        scene.layer()->addChild(container);
        for (int i = 0; i < 3; ++i)
            boxes["tab" + std::to_string(i)] = addBox(container, "tab" + std::to_string(i), {100.0f + 100 * i, 480});
        stage::ui::Layout* panel = stage::ui::Layout::create();
        panel->setPosition(Vec2{400, 400});
        container->addChild(panel);
        boxes["nested"] = addBox(panel, "nested", {100, 80});
    }
    std::string log;  // "choose tab1 1; unchoose tab1 1; "
    // The callbacks capture this Strip by address, so it has to stay in place while the tabs can
    // still call them. Leaving unchooseCallback unset is a case of its own: a second tap on the
    // chosen tab then leaves it chosen.
    void record(CheckBoxListView& tabs, bool unchoose)
    {
        auto note = [this](const char* what) {
            return [this, what](CheckBox* box, size_t index) {
                log += std::string(what) + " " + box->getName() + " " +
                       (index == CheckBoxListView::kNoIndex ? std::string("none") : std::to_string(index)) + "; ";
            };
        };
        tabs.chooseCallback = note("choose");
        if (unchoose)
            tabs.unchooseCallback = note("unchoose");
    }
    Node* container;
    std::map<std::string, CheckBox*> boxes;
};

}  // namespace

TEST(CheckBoxListView, KeepsOneChosenTabAndCallsBackForEveryChange)
{
    struct Case {
        const char* name;
        bool unchoose;  // an unchoose callback is set
        bool enabled;
        std::vector<std::string> taps;
        const char* log;
        const char* current;  // "" for none
    };
    // Taps within a case build on each other, while each case gets a fresh scene. With an unchoose
    // callback, three taps on tab1 choose it, unchoose it and choose it again. The nested box is
    // reported with no index because it is not a child of the container itself.
    const Case cases[] = {
        {"another tab", false, true, {"tab0", "tab2"}, "choose tab0 0; choose tab2 2; ", "tab2"},
        {"chosen again stays chosen", false, true, {"tab1", "tab1"}, "choose tab1 1; ", "tab1"},
        {"chosen again is unchosen", true, true, {"tab1", "tab1"}, "choose tab1 1; unchoose tab1 1; ", ""},
        {"unchosen then chosen again", true, true, {"tab1", "tab1", "tab1"},
         "choose tab1 1; unchoose tab1 1; choose tab1 1; ", "tab1"},
        {"nested box, not a direct child", false, true, {"tab0", "nested"}, "choose tab0 0; choose nested none; ",
         "nested"},
        {"disabled strip undoes the tap", true, false, {"tab0", "tab1"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStage scene;
        Strip strip(scene);
        CheckBoxListView tabs;
        tabs.setContainer(strip.container);
        strip.record(tabs, c.unchoose);
        tabs.setEnable(c.enabled);

        for (const std::string& name : c.taps)
            scene.stage().tap(name);
        EXPECT_EQ(strip.log, c.log);
        // Checks the boxes that should be off as well as the chosen one. Where current is "", no
        // name matches, so all four boxes must be unselected and none may be the current one.
        for (const auto& [name, box] : strip.boxes) {
            EXPECT_EQ(box->isSelected(), name == c.current) << name;
            EXPECT_EQ(tabs.getCurrent() == box, name == c.current) << name;
        }
    }
}

TEST(CheckBoxListView, TintsTheChosenTabGreyWhenAsked)
{
    ListStage scene;
    Strip strip(scene);
    CheckBoxListView tabs;
    tabs.setContainer(strip.container);
    tabs.setUserGary(true);
    CheckBox* tab0 = strip.boxes["tab0"];
    CheckBox* tab1 = strip.boxes["tab1"];

    scene.stage().tap("tab0");
    EXPECT_EQ(tab0->getColor(), Color3B::GRAY);
    scene.stage().tap("tab1");
    EXPECT_EQ(tab0->getColor(), Color3B::WHITE);
    EXPECT_EQ(tab1->getColor(), Color3B::GRAY);
    scene.stage().tap("tab1");  // chosen again, no unchoose callback: stays chosen and grey
    EXPECT_EQ(tab1->getColor(), Color3B::GRAY);
    EXPECT_TRUE(tab1->isSelected());

    // An empty callback is enough, since it is its presence that lets the next tap unchoose the
    // tab and turn it white again.
    tabs.unchooseCallback = [](CheckBox*, size_t) {};
    scene.stage().tap("tab1");
    EXPECT_EQ(tab1->getColor(), Color3B::WHITE);
    EXPECT_FALSE(tab1->isSelected());
}

TEST(CheckBoxListView, ChoosesByIndexWithoutCallbacksAndMeasuresThePageStep)
{
    struct Case {
        const char* name;
        size_t first, second;  // chooseIndex calls
        const char* current;
    };
    // The container's children are tab0 to tab2 at 0 to 2 and the panel at 3. Index 4 is past the
    // end and leaves tab1 chosen, whereas index 3 exists but is no check box, so the former choice
    // is dropped and nothing replaces it. Choosing 1 twice does not toggle it off, unlike a second
    // tap with an unchoose callback set.
    const Case cases[] = {
        {"another tab", 0, 2, "tab2"},
        {"past the last child", 1, 4, "tab1"},
        {"the chosen tab again", 1, 1, "tab1"},
        {"a child that is no check box", 1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStage scene;
        Strip strip(scene);
        CheckBoxListView tabs;
        tabs.setContainer(strip.container);
        strip.record(tabs, true);
        // The step is the distance between the first two tabs: 200 - 100.
        EXPECT_EQ(tabs.getPageStep(), 100);

        tabs.chooseIndex(c.first);
        tabs.chooseIndex(c.second);
        // Both callbacks are set here, so an empty log shows that choosing by index is silent.
        EXPECT_EQ(strip.log, "");
        for (const auto& [name, box] : strip.boxes)
            EXPECT_EQ(box->isSelected(), name == c.current) << name;
    }

    ListStage scene;
    Strip strip(scene);
    CheckBoxListView tabs;
    tabs.chooseIndex(0);  // no container yet
    EXPECT_EQ(tabs.getCurrent(), nullptr);
    tabs.setContainer(strip.container);
    strip.record(tabs, false);
    tabs.chooseIndex(0);
    // The reset has to clear the strip's current tab as well as the box's own tick. Were the tab
    // still current, the tap below would count as choosing it again and log nothing.
    tabs.resetState();
    EXPECT_EQ(tabs.getCurrent(), nullptr);
    EXPECT_FALSE(strip.boxes["tab0"]->isSelected());
    // After a reset the former tab counts as a new choice.
    scene.stage().tap("tab0");
    EXPECT_EQ(strip.log, "choose tab0 0; ");
}

TEST(CheckBoxListView, SquashesATappedTabInSixStepsBackToRest)
{
    // (seconds from the tap, scale x, scale y) at the end of each scale-to.
    struct Key {
        double t;
        float x, y;
    };
    // Times are cumulative, so the steps last 0.13, 0.11, 0.10, 0.09, 0.08 and 0.07 s. The squeeze
    // alternates between height and width and weakens each time before both return to 1.
    const Key keys[] = {{0, 1, 1},        {0.13, 1.0f, 0.8f},  {0.24, 0.82f, 1.0f}, {0.34, 1.0f, 0.86f},
                        {0.43, 0.88f, 1}, {0.51, 1.0f, 0.89f}, {0.58, 1.0f, 1.0f}};
    // Interpolates linearly between the two keys around t. At frame 6, t is 0.1, so f = 0.1 / 0.13
    // = 0.77 and the height is 1 - 0.2 * 0.77 = 0.846. The 1e-9 keeps a time that falls on a key
    // in the step ending there despite rounding, and times past the last key give the rest scale.
    auto expected = [&](double t) {
        for (size_t i = 1; i < std::size(keys); ++i)
            if (t <= keys[i].t + 1e-9) {
                const double f = (t - keys[i - 1].t) / (keys[i].t - keys[i - 1].t);
                return Vec2{static_cast<float>(keys[i - 1].x + (keys[i].x - keys[i - 1].x) * f),
                            static_cast<float>(keys[i - 1].y + (keys[i].y - keys[i - 1].y) * f)};
            }
        return Vec2{1, 1};
    };

    ListStage scene;
    Strip strip(scene);
    CheckBoxListView tabs;
    tabs.setContainer(strip.container);
    CheckBox* tab = strip.boxes["tab1"];
    scene.stage().touchDown(0, "tab1");
    scene.stage().step();
    scene.stage().touchUp(0, "tab1");
    // The release is heard at the start of the frame; the squash then runs one frame in it.
    for (int frame = 1; frame <= 40; ++frame) {
        scene.stage().step();
        const Vec2 scale = expected(frame / 60.0);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(tab->getScaleX(), scale.x, 1e-3);
        EXPECT_NEAR(tab->getScaleY(), scale.y, 1e-3);
    }
    EXPECT_EQ(tab->getNumberOfRunningActions(), 0u);
}

TEST(CheckBoxListView, PagesAScrollingStripByTheDistanceOfItsFirstTwoTabs)
{
    ListStage scene;
    stage::ui::ScrollView* strip = stage::ui::ScrollView::create();
    strip->setDirection(stage::ui::ScrollView::Direction::HORIZONTAL);
    strip->setContentSize({250, 80});
    strip->setInnerContainerSize({600, 80});
    scene.layer()->addChild(strip);
    for (int i = 0; i < 6; ++i)
        addBox(strip, "tab" + std::to_string(i), {45.0f + 90.7f * i, 40});
    CheckBoxListView tabs;
    tabs.setContainer(strip);
    // The tabs are 90.7 apart. This is an ASSERT because every position in the table below is
    // worked out from a step of 90.
    ASSERT_EQ(tabs.getPageStep(), 90);  // truncated
    tabs.chooseIndex(2);
    // Boxes added to a scroll view are found under its inner container, so index 2 must be
    // resolved there.
    EXPECT_TRUE(static_cast<CheckBox*>(strip->getInnerContainer()->getChildren()[2])->isSelected());

    // Pages of 90 points, each move over 0.2 s; the content goes no further than 600 - 250 = 350
    // to the left.
    struct Move {
        bool next;
        float x;
    };
    // The fourth page in a row would reach -360 and is held at -350. Going back from there lands
    // on -270, a whole number of pages, and not on -350 + 90 = -260. Moves at either end stay
    // where they are.
    const Move moves[] = {{true, -90}, {true, -180}, {false, -90}, {false, 0},    {false, 0},
                          {true, -90}, {true, -180}, {true, -270}, {true, -350}, {true, -350},
                          {false, -270}};
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        moves[i].next ? tabs.nextScoll() : tabs.preScolll();
        // 0.2 s is 12 frames at 60 a second. After 11 the strip must still be scrolling, unless it
        // already stands at the target as it does for moves at an end, and the twelfth frame must
        // bring it there.
        scene.stage().step(11);
        if (moves[i].x != strip->getInnerContainerPosition().x) {
            EXPECT_TRUE(strip->isAutoScrolling());
        }
        scene.stage().step(1);
        EXPECT_NEAR(strip->getInnerContainerPosition().x, moves[i].x, 0.01f);
    }

    tabs.setEnable(false);
    // Enabled, this call would move the strip on to -350, so staying at -270 shows that a disabled
    // strip ignores paging.
    tabs.nextScoll();
    scene.stage().step(12);
    EXPECT_NEAR(strip->getInnerContainerPosition().x, -270, 0.01f);
}
