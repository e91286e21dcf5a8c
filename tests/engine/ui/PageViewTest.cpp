// Page views: pages side by side, turning past the threshold only, the turning callback, and pages
// added and removed around the one shown.

#include "UiTestSupport.h"

#include "ui/Button.h"
#include "ui/PageView.h"

namespace stage::uitest {
namespace {

using ui::Layout;
using ui::PageView;

class PageViewTest : public UiTest {
protected:
    // A 300 × 200 view at (100, 100) with three pages.
    PageView* addView(int pages = 3)
    {
        PageView* view = PageView::create();
        view->setContentSize({300, 200});
        view->setPosition(100, 100);
        // The pages are added without a size; the view lays them out, each as large as itself and
        // 300 points further right than the one before.
        for (int i = 0; i < pages; ++i)
            view->addPage(Layout::create());
        // The local view is not captured, so the listener goes through the member. That is set
        // only at the end of this method, so no page may turn during the set-up.
        view->addEventListener([this](Ref*, PageView::EventType) { turns.push_back(this->view->getCurrentPageIndex()); });
        scene->addChild(view);
        stage->step();
        this->view = view;
        return view;
    }
    int framesToRest()
    {
        // The bound of 600 frames, 10 seconds, keeps a view that never settles from hanging the
        // test.
        int frames = 0;
        while (view->isAutoScrolling() && frames < 600) {
            stage->step();
            ++frames;
        }
        return frames;
    }

    PageView* view = nullptr;
    std::vector<int> turns;  // the page index at each TURNING
};

struct TurnCase {
    const char* what;
    float customThreshold;  // 0: the default, half a page
    int startPage;
    // Negative moves the content left, towards the following page.
    float dragX;
    int expectedPage;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }
};

class PageTurnTest : public PageViewTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PageTurnTest, TurnsOnlyPastTheThreshold)
{
    const TurnCase& c = GetParam();
    addView();
    if (c.customThreshold > 0) {
        view->setCustomScrollThreshold(c.customThreshold);
        view->setUsingCustomScrollThreshold(true);
    }
    // The jump to the start page comes before the clear, so any event it causes does not count as
    // a turn made by the drag.
    view->setCurrentPageIndex(c.startPage);
    turns.clear();

    dragBy({250, 200}, {c.dragX, 0}, 5);
    // At 60 frames a second 0.3 s are 18 frames. Falling back to the same page is held to the same
    // bound.
    EXPECT_LE(framesToRest(), 18) << "a turn takes 0.3 s";
    EXPECT_EQ(view->getCurrentPageIndex(), c.expectedPage);
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-300.0f * c.expectedPage, 0}));
    // A drag that falls back reports nothing: -149 expects an empty list, -151 a single entry, 1.
    EXPECT_EQ(turns, c.expectedPage == c.startPage ? std::vector<int>{} : std::vector<int>{c.expectedPage});
}

// A page is 300 wide, so the default threshold is 150 and the drags stop one point to either side
// of it; the custom 75 is tried with 74 and 76. The last two rows drag 200, far past the
// threshold, where there is no page to turn to.
INSTANTIATE_TEST_SUITE_P(Drags, PageTurnTest,
                         ::testing::Values(TurnCase{"short of half a page", 0, 0, -149, 0},
                                           TurnCase{"past half a page", 0, 0, -151, 1},
                                           TurnCase{"back past half a page", 0, 1, 151, 0},
                                           TurnCase{"short of a custom threshold", 75, 1, -74, 1},
                                           TurnCase{"past a custom threshold", 75, 1, -76, 2},
                                           TurnCase{"before the first page", 75, 0, 200, 0},
                                           TurnCase{"after the last page", 75, 2, -200, 2}),
                         CaseName());

TEST_F(PageViewTest, ADragThatBeginsOnAButtonTurnsThePage)
{
    addView();
    ui::Button* cake = ui::Button::create(writePicture("cake.png", 200, 150, kRed));
    // Covers x 150..350 and y 125..275 on screen, so the finger goes down at its centre. The drag
    // of 160 is past half a page, 150, and has to reach the view although the button was touched
    // first.
    cake->setPosition(150, 100);
    view->getPages()[0]->addChild(cake);
    std::vector<std::string> log;
    recordTouches(cake, log);

    dragBy({250, 200}, {-160, 0}, 4);
    framesToRest();
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(log.back(), "CANCELED");
}

TEST_F(PageViewTest, PagesLieSideBySideAndScrollToPageTurns)
{
    addView();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getPage(i)->getPosition(), (Vec2{300.0f * i, 0}));
        EXPECT_EQ(view->getPage(i)->getContentSize(), (Size{300, 200}));
    }
    EXPECT_EQ(view->getInnerContainerSize(), (Size{900, 200}));

    // The index changes as soon as the turn starts, but the event comes only when it ends: after
    // 17 of the 18 frames turns is still empty, and the 18th lands exactly on -600 and reports
    // page 2.
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2) << "the page being turned to";
    stage->step(17);
    EXPECT_TRUE(turns.empty());
    stage->step();
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-600, 0}));
    EXPECT_EQ(turns, std::vector<int>{2});
}

TEST_F(PageViewTest, AddingAndRemovingPagesKeepsThePageShown)
{
    addView(2);
    view->setCurrentPageIndex(1);
    Layout* shown = view->getPage(1);

    Layout* first = Layout::create();
    // A page put in front of the shown one pushes it from index 1 to 2, and the container moves
    // along to -600, so the same page stays in view.
    view->insertPage(first, 0);
    EXPECT_EQ(view->getPages(), (std::vector<Layout*>{first, view->getPage(1), shown}));
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{-600, 0}));
    view->addPage(first);
    EXPECT_EQ(view->getPages().size(), 3u) << "a page is added once";

    // The reverse of the insertion: the shown page drops back to index 1 and x 300.
    view->removePage(first);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(view->getPage(1), shown);
    EXPECT_EQ(shown->getPosition(), (Vec2{300, 0}));

    // Here the shown page itself goes, and it was the last one, so the view falls back to the page
    // before it. With no pages left the index is -1.
    view->removePageAtIndex(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    view->removeAllPages();
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    EXPECT_TRUE(view->getInnerContainer()->getChildren().empty());
}

}  // namespace
}  // namespace stage::uitest
