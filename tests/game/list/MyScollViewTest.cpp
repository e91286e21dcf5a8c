// The icon list on a running layer: where cells go, a tap told from a drag by real fingers, the
// pressed cell while the list scrolls, the lift layer (refusing touches, drawn unclipped) and
// refilling with changeAdapter.

#include "list/MyScollView.h"

#include "ListStage.h"
#include "NodeHelper.h"

#include "core/RefPtr.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Nimbo::EventSprite;
using Nimbo::MyBaseAdapter;
using Nimbo::MyScollView;
using stage::Size;
using stage::Vec2;
using Direction = stage::ui::ScrollView::Direction;

namespace {

constexpr float kTolerance = 0.01f;

void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// An adapter that writes down the indices of the taps it hears.
MyBaseAdapter* recordingAdapter(std::vector<std::string> paths, std::vector<size_t>& taps)
{
    auto* adapter = new MyBaseAdapter(std::move(paths));
    adapter->autorelease();
    adapter->setItemClick([&taps](EventSprite*, size_t index, MyScollView*) { taps.push_back(index); });
    return adapter;
}

std::vector<std::string> cells(int count) { return std::vector<std::string>(count, kCell); }

// The horizontal test list: view 300 x 120 at (100, 400), three 100-point cells, space and left
// margin 15, so the cells' centres are at x = 165, 295, 425 in the world (the last one half
// clipped) and y = 460.
MyScollView* threeCellRow(ListStage& scene, std::vector<size_t>& taps)
{
    MyScollView* list = scene.addList({300, 120}, {100, 400});
    list->setSpace(15);
    list->setMarginLeft(15);
    list->changeAdapter(recordingAdapter(cells(3), taps));
    return list;
}

// The vertical test list: view 120 x 300 at (100, 400), four 100-point cells, space 15; the
// first cell is at the top of the view, centred at (160, 650) in the world.
MyScollView* fourCellColumn(ListStage& scene, std::vector<size_t>& taps)
{
    MyScollView* list = scene.addList({120, 300}, {100, 400}, Direction::VERTICAL);
    list->setSpace(15);
    list->changeAdapter(recordingAdapter(cells(4), taps));
    return list;
}

}  // namespace

TEST(MyScollView, LaysOutCellsAlongTheListWithSpaceAndMargins)
{
    struct Case {
        const char* name;
        Direction direction;
        Size view;
        std::vector<std::string> paths;
        float space, left, right, top, bottom;
        std::vector<Vec2> centres;  // in the content container
        Size content;
        Vec2 offset;
    };
    const Case cases[] = {
        // 15 + 3 x 100 + 5 x 15 + right margin.
        {"row of three", Direction::HORIZONTAL, {300, 100}, cells(3), 15, 15, 7, 4, 10,
         {{65, 60}, {195, 60}, {325, 60}}, {397, 114}, {0, 0}},
        // The row is as tall as the view: centres at bottom + 120 / 2.
        {"row of mixed sizes in a taller view", Direction::HORIZONTAL, {200, 120}, {kSmall, kCell, kCell}, 5, 0, 0, 4,
         10, {{30, 70}, {120, 70}, {230, 70}}, {285, 124}, {0, 0}},
        {"both directions lay out a row", Direction::BOTH, {200, 120}, cells(2), 10, 0, 0, 0, 0,
         {{50, 60}, {170, 60}}, {230, 120}, {0, 0}},
        // Shorter than the view: the container keeps the view's height, the cells sit at its top.
        {"short column", Direction::VERTICAL, {200, 300}, {kSmall, kCell, kCell}, 10, 5, 0, 0, 0,
         {{105, 280}, {105, 200}, {105, 90}}, {200, 300}, {0, 0}},
        // 5 x 100 + 4 x 10 = 540 high, scrolled so that its top is at the view's top.
        {"long column", Direction::VERTICAL, {200, 300}, cells(5), 10, 0, 0, 0, 0,
         {{100, 490}, {100, 380}, {100, 270}, {100, 160}, {100, 50}}, {200, 540}, {0, -240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStage scene;
        MyScollView* list = scene.addList(c.view, {0, 0}, c.direction);
        list->setSpace(c.space);
        list->setMarginLeft(c.left);
        list->setMarginRight(c.right);
        list->setMarginTop(c.top);
        list->setMarginBottom(c.bottom);
        std::vector<size_t> taps;
        list->changeAdapter(recordingAdapter(c.paths, taps));

        ASSERT_EQ(list->getItems().size(), c.centres.size());
        for (size_t i = 0; i < c.centres.size(); ++i) {
            EventSprite* cell = list->getItems()[i];
            EXPECT_EQ(cell->getParent(), list->getInnerContainer());
            expectNear(cell->getPosition(), c.centres[i]);
        }
        EXPECT_EQ(list->getInnerContainerSize(), c.content);
        expectNear(list->getInnerContainerPosition(), c.offset);
        if (c.direction == Direction::VERTICAL) {
            // The first cell shows at the top of the view.
            EventSprite* first = list->getItems().front();
            const float top = first->getPositionY() + first->getContentSize().height / 2;
            EXPECT_NEAR(top + list->getInnerContainerPosition().y, c.view.height, kTolerance);
        }
    }
}

TEST(MyScollView, TellsATapOnACellFromADragOfTheList)
{
    struct Case {
        const char* name;
        Direction direction;
        Vec2 start;
        std::vector<Vec2> path;  // relative to the start
        std::vector<size_t> taps;
    };
    const Vec2 rowCell0{165, 460}, rowCell1{295, 460}, rowGap{230, 460}, columnCell0{160, 650};
    const Case cases[] = {
        {"still", Direction::HORIZONTAL, rowCell0, {}, {0}},
        {"second cell", Direction::HORIZONTAL, rowCell1, {}, {1}},
        {"9 along and back", Direction::HORIZONTAL, rowCell0, {{9, 0}, {0, 0}}, {0}},
        {"9 back along and back", Direction::HORIZONTAL, rowCell1, {{-9, 0}, {0, 0}}, {1}},
        {"11 along", Direction::HORIZONTAL, rowCell1, {{-11, 0}}, {}},
        {"11 along and back", Direction::HORIZONTAL, rowCell1, {{-11, 0}, {0, 0}}, {}},
        {"30 across and back", Direction::HORIZONTAL, rowCell0, {{0, 30}, {0, 0}}, {0}},
        {"ends off the cell", Direction::HORIZONTAL, rowCell0, {{0, -55}}, {}},
        {"between cells", Direction::HORIZONTAL, rowGap, {}, {}},
        {"column: 9 along and back", Direction::VERTICAL, columnCell0, {{0, -9}, {0, 0}}, {0}},
        {"column: 11 along", Direction::VERTICAL, columnCell0, {{0, -11}}, {}},
        {"column: 11 across", Direction::VERTICAL, columnCell0, {{11, 0}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStage scene;
        std::vector<size_t> taps;
        MyScollView* list =
            c.direction == Direction::VERTICAL ? fourCellColumn(scene, taps) : threeCellRow(scene, taps);
        scene.gesture(c.start, c.path);
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(list->getPressedItem(), nullptr);
    }
}

TEST(MyScollView, HoldsThePressedCellStillWhileTheListScrollsAndLetsItGoOnADragAlongTheList)
{
    ListStage scene;
    std::vector<size_t> taps;
    MyScollView* list = threeCellRow(scene, taps);
    EventSprite* cell0 = list->getItems()[0];
    const Vec2 start{165, 460};

    scene.stage().touchDown(0, start);
    scene.stage().step();
    EXPECT_EQ(list->getPressedItem(), cell0);
    EXPECT_TRUE(cell0->isLockMove());
    // More than 8 points across the list: the cell may move.
    scene.stage().touchMove(0, start + Vec2{3, 9});
    scene.stage().step();
    EXPECT_EQ(list->getPressedItem(), cell0);
    EXPECT_FALSE(cell0->isLockMove());
    scene.stage().touchUp(0, start);
    scene.stage().step();
    EXPECT_EQ(taps, (std::vector<size_t>{0}));

    // Along the list: the cell is let go and the content follows the finger.
    scene.stage().touchDown(0, start);
    scene.stage().step();
    scene.stage().touchMove(0, start + Vec2{-12, 1});
    scene.stage().step();
    EXPECT_EQ(list->getPressedItem(), nullptr);
    expectNear(list->getInnerContainerPosition(), {-12, 0});
    scene.stage().touchUp(0, start + Vec2{-12, 1});
    scene.stage().step(60);

    // The lift layer is put where the content is when a touch begins.
    const Vec2 content = list->getInnerContainerPosition();
    EXPECT_LT(content.x, -12);  // flung on
    scene.stage().touchDown(0, start);
    scene.stage().step();
    expectNear(list->getLiftLayer()->getPosition(), content);
    scene.stage().touchUp(0, start);
    scene.stage().step();
}

TEST(MyScollView, AnUnclippedListTapsACellPastItsViewAfterADrag)
{
    ListStage scene;
    std::vector<size_t> taps;
    MyScollView* list = threeCellRow(scene, taps);
    list->setClippingEnabled(false);
    // A drag along the list (the content is at its left end and stays there) ...
    scene.gesture({295, 460}, {{11, 0}});
    expectNear(list->getInnerContainerPosition(), {0, 0});
    // ... then a tap on cell 2 where it hangs past the view, which only the cell hears.
    scene.gesture({450, 460}, {});
    EXPECT_EQ(taps, (std::vector<size_t>{2}));
}

TEST(MyScollView, TakesNoTouchWhileTheLiftLayerHoldsANodeButACellOnItStillTaps)
{
    ListStage scene;
    std::vector<size_t> taps;
    MyScollView* list = threeCellRow(scene, taps);
    scene.gesture({165, 460}, {{11, 0}});  // a drag, not a tap, before anything is lifted
    list->getLiftLayer()->addChild(stage::Node::create());

    scene.gesture({165, 460}, {{-40, 0}});
    expectNear(list->getInnerContainerPosition(), {0, 0});
    scene.gesture({165, 460}, {});
    EXPECT_TRUE(taps.empty());

    // A cell lifted out of the content keeps its place on screen and is still a cell of the list.
    NodeHelper::reAddNode(list->getItems()[1], list->getLiftLayer());
    scene.gesture({295, 460}, {});
    EXPECT_EQ(taps, (std::vector<size_t>{1}));
}

TEST(MyScollView, DrawsTheLiftLayerOverTheContentAndOutsideTheClip)
{
    ListStage scene;
    std::vector<size_t> taps;
    MyScollView* list = threeCellRow(scene, taps);  // white cells
    auto lift = [&](Vec2 position, stage::Color3B colour) {
        stage::Sprite* sprite = stage::Sprite::create(kSmall);
        sprite->setColor(colour);
        sprite->setPosition(position);
        list->getLiftLayer()->addChild(sprite);
    };
    lift({-50, 60}, stage::Color3B::RED);   // left of the view
    lift({65, 60}, stage::Color3B::GREEN);  // over cell 0
    scene.stage().step();

    const stage::Color4B white{255, 255, 255, 255};
    EXPECT_EQ(scene.stage().pixelAt({50, 460}), (stage::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(scene.stage().pixelAt({165, 460}), (stage::Color4B{0, 255, 0, 255}));
    EXPECT_EQ(scene.stage().pixelAt({390, 460}), white);  // cell 2 inside the view
    EXPECT_NE(scene.stage().pixelAt({410, 460}), white);  // cell 2 past the view's right edge

    // Without clipping the content shows past the edge too.
    list->setClippingEnabled(false);
    scene.stage().step();
    EXPECT_EQ(scene.stage().pixelAt({410, 460}), white);
}

TEST(MyScollView, ChangeAdapterEndsMotionAndDragAndRefillsFromTheStart)
{
    ListStage scene;
    std::vector<size_t> oldTaps, newTaps;
    MyScollView* list = threeCellRow(scene, oldTaps);
    stage::RefPtr<MyBaseAdapter> oldAdapter(list->getAdapter());
    std::vector<stage::RefPtr<EventSprite>> oldCells(list->getItems());

    // A finger drags the content and stays down for the refill; the lift layer holds a node.
    scene.stage().touchDown(0, Vec2{295, 460});
    scene.stage().step();
    scene.stage().touchMove(0, Vec2{250, 460});
    scene.stage().step();
    list->getLiftLayer()->addChild(stage::Node::create());
    list->getLiftLayer()->setPosition(Vec2{-30, 0});
    list->changeAdapter(recordingAdapter({kSmall, kSmall}, newTaps));

    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 2u);
    for (const auto& cell : oldCells)
        EXPECT_EQ(cell->getParent(), nullptr);
    EXPECT_EQ(list->getLiftLayer()->getChildrenCount(), 0u);
    expectNear(list->getLiftLayer()->getPosition(), {0, 0});
    EXPECT_EQ(oldAdapter->getMyScollView(), nullptr);
    EXPECT_EQ(list->getAdapter()->getMyScollView(), list);

    // The finger that was dragging moves the content no more.
    scene.stage().touchMove(0, Vec2{200, 460});
    scene.stage().step();
    scene.stage().touchUp(0, Vec2{200, 460});
    scene.stage().step(30);
    expectNear(list->getInnerContainerPosition(), {0, 0});
    EXPECT_TRUE(oldTaps.empty());

    // The small cells (60 wide) are centred at x = 145 and 235 in the world.
    scene.gesture({190, 460}, {});
    EXPECT_TRUE(newTaps.empty());
    scene.gesture({235, 460}, {});
    EXPECT_EQ(newTaps, (std::vector<size_t>{1}));

    // Setting no adapter empties the list of cells.
    list->setAdapter(nullptr);
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getAdapter(), nullptr);
}

namespace {

// A cell that asks to be dragged out of its list.
class DraggableCell : public EventSprite {
public:
    bool isRequsetMove() override { return true; }
};

class DraggableAdapter : public MyBaseAdapter {
public:
    using MyBaseAdapter::MyBaseAdapter;
    EventSprite* getItem(size_t index) override
    {
        auto* cell = new DraggableCell();
        cell->initWithFile(paths.at(index));
        cell->autorelease();
        return cell;
    }
};

}  // namespace

TEST(MyScollView, StopsScrollingForACellThatAsksToMove)
{
    ListStage scene;
    MyScollView* list = scene.addList({300, 120}, {100, 400}, Direction::BOTH);
    list->setSpace(15);
    auto* adapter = new DraggableAdapter(cells(3));
    adapter->autorelease();
    std::vector<size_t> taps;
    adapter->setItemClick([&taps](EventSprite*, size_t index, MyScollView*) { taps.push_back(index); });
    list->changeAdapter(adapter);

    // Up and a little along the list: the cell stays pressed, and the list lets the drag go.
    scene.stage().touchDown(0, Vec2{150, 460});
    scene.stage().step();
    scene.stage().touchMove(0, Vec2{145, 475});
    scene.stage().step();
    const Vec2 afterFirstMove = list->getInnerContainerPosition();
    EXPECT_FALSE(list->isDragging());
    scene.stage().touchMove(0, Vec2{100, 480});
    scene.stage().step();
    expectNear(list->getInnerContainerPosition(), afterFirstMove);
    // Far along the list, yet a cell that moves itself still reports the tap.
    scene.stage().touchUp(0, Vec2{145, 475});
    scene.stage().step();
    EXPECT_EQ(taps, (std::vector<size_t>{0}));
}
