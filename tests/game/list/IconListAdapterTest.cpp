// The icon list adapter in a real list tapped by a finger: the common frame behind every icon,
// the one chosen frame, the scene's callback on every tap, and the failures it must survive.

#include "list/IconListAdapter.h"

#include "ListStage.h"
#include "NodeHelper.h"

#include "io/FileUtils.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Nimbo::EventSprite;
using Nimbo::IconListAdapter;
using Nimbo::MyScollView;
using stage::Node;
using stage::Vec2;

namespace {

// The tests build a scene, fill a list through changeAdapter and, where a finger is needed, tap
// world coordinates that rely on the cell layout. Taps travel from the stage through the list to
// the adapter's item-click handler, while the frames are read back from the children of each cell,
// by name or by picture. PackAssets swaps the shared file settings for the pixel test, so it has
// to exist before the scene that loads pictures through them.
constexpr const char* kIconBg = "ui/ui_dec/icon.png";
constexpr const char* kChooseBg = "ui/ui_dec/icon_.png";

// The row of the tests: view 400 x 120 at (0, 400), three 100-point cells 30 apart from x = 0,
// centred at x = 50, 180, 310 and y = 460 in the world.
MyScollView* row(ListStage& scene, IconListAdapter* adapter)
{
    MyScollView* list = scene.addList({400, 120}, {0, 400});
    // The gap between neighbours is twice the space, so the centres lie 100 + 2 x 15 = 130 apart.
    list->setSpace(15);
    list->changeAdapter(adapter);
    return list;
}
const Vec2 kCellCentre[] = {{50, 460}, {180, 460}, {310, 460}};

// The arguments of one callback. The pointers are kept for identity checks and own nothing, so
// they are of use only while the list keeps the same cells.
struct Tap {
    EventSprite* cell;
    size_t index;
    MyScollView* list;
};

IconListAdapter* recordingAdapter(std::vector<Tap>& taps)
{
    IconListAdapter* adapter = ListStage::iconAdapter({kCell, kCell, kCell});
    // The handler holds the vector by reference, so it must still exist whenever a cell is tapped.
    adapter->setItemClick([&taps](EventSprite* cell, size_t index, MyScollView* list) {
        taps.push_back({cell, index, list});
    });
    return adapter;
}

// The cell's children showing `picture`.
std::vector<stage::Sprite*> framesOf(Node* cell, const std::string& picture)
{
    std::vector<stage::Sprite*> frames;
    // Only direct children are looked at. Matching on the resource name tells the chosen frame
    // from the common one, as both are sprites.
    for (Node* child : cell->getChildren())
        if (auto* sprite = dynamic_cast<stage::Sprite*>(child); sprite && sprite->getResourceName() == picture)
            frames.push_back(sprite);
    return frames;
}

// The cell must have its common frame: the child is used without a null check, so this does not
// suit a list whose frame picture is missing.
bool iconBgVisible(Node* cell) { return cell->getChildByName(IconListAdapter::kIconBgName)->isVisible(); }

}  // namespace

TEST(IconListAdapter, PutsTheCommonFrameBehindEveryIcon)
{
    struct Case {
        const char* name;
        const char* iconBg;  // null: the default
        bool framed;
    };
    const Case cases[] = {
        {"default frame", nullptr, true},
        {"the scene's frame", "PNG/dressup/ui/icon_.png", true},
        {"missing frame", "missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStage scene;
        // Registered so that the second case can load it; "missing.png" is left unregistered on
        // purpose.
        scene.assets().addPicture("PNG/dressup/ui/icon_.png", 110, 110);
        // Two cell sizes show that the frame is centred per cell: (50, 50) in the large one and
        // (30, 20) in the small one.
        IconListAdapter* adapter = ListStage::iconAdapter({kCell, kSmall});
        if (c.iconBg)
            adapter->setIconBg(c.iconBg);
        MyScollView* list = row(scene, adapter);

        ASSERT_EQ(list->getItems().size(), 2u);
        for (const auto& cell : list->getItems()) {
            Node* frame = cell->getChildByName(IconListAdapter::kIconBgName);
            // A picture that cannot be loaded must leave no frame node, yet both cells are still
            // there, as the size check above has shown.
            if (!c.framed) {
                EXPECT_EQ(frame, nullptr);
                continue;
            }
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(static_cast<stage::Sprite*>(frame)->getResourceName(), adapter->getIconBg());
            EXPECT_EQ(frame->getLocalZOrder(), -2);
            const stage::Size size = cell->getContentSize();
            EXPECT_EQ(frame->getPosition(), (Vec2{size.width / 2, size.height / 2}));
        }
    }
}

TEST(IconListAdapter, MovesOneChosenFrameToTheTappedCellAndCallsTheSceneOnEveryTap)
{
    ListStage scene;
    std::vector<Tap> taps;
    MyScollView* list = row(scene, recordingAdapter(taps));
    // A reference is enough here, as the adapter is never changed and the cells stay the same
    // through all the taps.
    const auto& cells = list->getItems();

    // The cells tapped in turn; the third tap repeats the second.
    const size_t sequence[] = {0, 2, 2, 1};
    for (size_t step = 0; step < std::size(sequence); ++step) {
        const size_t tapped = sequence[step];
        SCOPED_TRACE(step);
        scene.stage().tap(kCellCentre[tapped]);

        // Exactly one callback per tap, the repeated one included. It stops the test on failure
        // because back() below needs a filled vector.
        ASSERT_EQ(taps.size(), step + 1);
        EXPECT_EQ(taps.back().cell, cells[tapped]);
        EXPECT_EQ(taps.back().index, tapped);
        EXPECT_EQ(taps.back().list, list);
        for (size_t i = 0; i < cells.size(); ++i) {
            // The tapped cell hides its common frame and the others show theirs, so a cell left
            // behind must get its frame back.
            EXPECT_EQ(iconBgVisible(cells[i]), i != tapped) << "cell " << i;
            const auto chosen = framesOf(cells[i], kChooseBg);
            // Checking every cell catches a frame left on the previous one or added twice by the
            // repeated tap. It also guards the front() calls below.
            ASSERT_EQ(chosen.size(), i == tapped ? 1u : 0u) << "cell " << i;
            if (i == tapped) {
                EXPECT_EQ(chosen.front(), static_cast<IconListAdapter*>(list->getAdapter())->getChosenFrame());
                // One above the common frame's -2, and still below zero like it.
                EXPECT_EQ(chosen.front()->getLocalZOrder(), -1);
                EXPECT_EQ(chosen.front()->getPosition(), (Vec2{50, 50}));
            }
        }
    }
}

TEST(IconListAdapter, AMissingChosenFrameStillUpdatesTheFramesAndCallsBack)
{
    ListStage scene;
    std::vector<Tap> taps;
    IconListAdapter* adapter = recordingAdapter(taps);
    adapter->setChooseBg("missing.png");
    MyScollView* list = row(scene, adapter);

    // Cell 1 first, then cell 0: the second tap has to restore cell 1's common frame although
    // there is no chosen frame to move.
    scene.stage().tap(kCellCentre[1]);
    scene.stage().tap(kCellCentre[0]);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps.back().index, 0u);
    EXPECT_EQ(adapter->getChosenFrame(), nullptr);
    EXPECT_FALSE(iconBgVisible(list->getItems()[0]));
    EXPECT_TRUE(iconBgVisible(list->getItems()[1]));
    for (const auto& cell : list->getItems())
        EXPECT_EQ(cell->getChildrenCount(), 1u);  // only the common frame
}

TEST(IconListAdapter, AnEmptyListHasNoCellsAndAnIndexPastTheEndThrows)
{
    ListStage scene;
    IconListAdapter* empty = ListStage::iconAdapter({});
    MyScollView* list = row(scene, empty);
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(empty->getCount(), 0u);
    EXPECT_THROW(empty->getItem(0), std::out_of_range);

    // This adapter is never given to a list; getItem makes its cells without one. With three
    // paths, 2 is the last valid index and 3 the first to throw.
    IconListAdapter* three = ListStage::iconAdapter({kCell, kCell, kCell});
    EXPECT_NE(three->getItem(2), nullptr);
    EXPECT_THROW(three->getItem(3), std::out_of_range);
}

TEST(IconListAdapter, TheSceneMayRefillTheListFromItsCallback)
{
    ListStage scene;
    MyScollView* list = scene.addList({400, 120}, {0, 400});
    int refills = 0;
    // Every tap replaces the adapter, and with it the tapped cell: both must outlive the call.
    std::function<void()> refill = [&] {
        IconListAdapter* next = ListStage::iconAdapter({kCell, kCell});
        next->setItemClick([&](EventSprite*, size_t, MyScollView* tappedList) {
            ++refills;
            // Dropping the adapter first removes the one whose handler is running. The handler
            // still reads its captures on the next line to call refill, so its closure must stay
            // alive until it returns.
            tappedList->changeAdapter(nullptr);
            refill();
        });
        list->changeAdapter(next);
    };
    refill();
    // Both fills put a 100-point cell first, so the same spot hits cell 0 each time. The first
    // fill is made directly and not counted, hence two refills for two taps.
    scene.stage().tap(Vec2{50, 460});
    scene.stage().tap(Vec2{50, 460});
    EXPECT_EQ(refills, 2);
    EXPECT_EQ(list->getItems().size(), 2u);
}

namespace {
// The built asset pack as the asset root, with the game's search paths, for one test.
class PackAssets {
public:
    // The members below are initialised before this body runs, so they hold the old root and
    // search paths by the time these are replaced.
    PackAssets()
    {
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
    }
    // Runs on an early return from a failed assertion too, so later tests find the settings they
    // expect.
    ~PackAssets()
    {
        stage::FileUtils::getInstance().setAssetRoot(_root);
        stage::FileUtils::getInstance().setSearchPaths(_searchPaths);
    }

private:
    std::string _root = stage::FileUtils::getInstance().getAssetRoot();
    std::vector<std::string> _searchPaths = stage::FileUtils::getInstance().getSearchPaths();
};
}  // namespace

TEST(IconListAdapter, TheChosenFrameOfThePackStandsOutFromTheCommonOne)
{
    // Declared before the scene and therefore destroyed after it, which keeps the pack's paths in
    // place for the scene's whole life.
    PackAssets pack;
    RunningLayer scene;
    scene.layer()->addChild(stage::LayerColor::create({230, 245, 255, 255}), -1);
    MyScollView* list = MyScollView::create(600, 130);
    list->setDirection(stage::ui::ScrollView::Direction::HORIZONTAL);
    list->setMarginLeft(15);
    list->setSpace(10);
    list->setPosition(Vec2{20, 400});
    scene.layer()->addChild(list);
    // The same icon in all four cells, so any difference between two of them comes from the
    // frames.
    list->changeAdapter(ListStage::iconAdapter(std::vector<std::string>(4, "ui/decorate/no.png")));
    ASSERT_EQ(list->getItems().size(), 4u);

    const Vec2 chosen = NodeHelper::getNodeWordPos(list->getItems()[1], {0.5f, 0.5f});
    const Vec2 plain = NodeHelper::getNodeWordPos(list->getItems()[2], {0.5f, 0.5f});
    scene.stage().tap(chosen);
    // A frame is drawn after the tap so that the pixels read below show the moved frame.
    scene.stage().step();
    // Between the icon and the edge of the frames, the chosen frame looks clearly unlike the common one.
    const Vec2 ring{-50, 0};
    const stage::Color4B chosenRing = scene.stage().pixelAt(chosen + ring);
    const stage::Color4B plainRing = scene.stage().pixelAt(plain + ring);
    // The sum over red, green and blue, without alpha. A difference of 20 in each channel gives 60
    // and fails; 21 in each gives 63 and passes.
    const int difference = std::abs(chosenRing.r - plainRing.r) + std::abs(chosenRing.g - plainRing.g) +
                           std::abs(chosenRing.b - plainRing.b);
    EXPECT_GT(difference, 60)
        << "chosen " << int(chosenRing.r) << "," << int(chosenRing.g) << "," << int(chosenRing.b) << " plain "
        << int(plainRing.r) << "," << int(plainRing.g) << "," << int(plainRing.b);
    // The icon shows the same on both.
    EXPECT_EQ(scene.stage().pixelAt(chosen), scene.stage().pixelAt(plain));
}
