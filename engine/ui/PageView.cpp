/*
 * Keeps an ordered list of pages next to the scroll view's inner container and shows a page by
 * moving that container. Adding, removing or resizing lays the pages out again and jumps to the
 * current one. Releases and calls from the program meet in turnTo, which sets the current page and
 * starts the move; onScrollingEnded reports the turn once the container rests.
 */
#include "ui/PageView.h"

#include <algorithm>

namespace stage::ui {

PageView* PageView::create() { return makeAutoreleased<PageView>(); }

bool PageView::init()
{
    if (!ScrollView::init())
        return false;
    setDirection(Direction::HORIZONTAL);
    // Dragging past the first or last page gives way; the turn back brings it home.
    setBounceEnabled(true);
    return true;
}

Layout* PageView::getPage(int index) const
{
    return index >= 0 && index < static_cast<int>(_pages.size()) ? _pages[index] : nullptr;
}

void PageView::addPage(Layout* page) { insertPage(page, static_cast<int>(_pages.size())); }

void PageView::insertPage(Layout* page, int index)
{
    if (!page || page->getParent())
        return;
    index = std::clamp(index, 0, static_cast<int>(_pages.size()));
    ScrollView::addChild(page);
    _pages.insert(_pages.begin() + index, page);
    // The first page becomes the current one; after that, an insert at or before the current page
    // shifts its index. With pages A and B and B shown (1), inserting at 0 makes it 2.
    if (_currentPage < 0)
        _currentPage = 0;
    else if (index <= _currentPage && _pages.size() > 1)
        ++_currentPage;
    layoutPages();
}

void PageView::removePage(Layout* page)
{
    auto it = std::find(_pages.begin(), _pages.end(), page);
    if (it != _pages.end())
        removePageAtIndex(static_cast<int>(it - _pages.begin()));
}

void PageView::removePageAtIndex(int index)
{
    Layout* page = getPage(index);
    if (!page)
        return;
    _pages.erase(_pages.begin() + index);
    ScrollView::removeChild(page);
    if (index < _currentPage)
        --_currentPage;
    // Removing the last of three pages while it is shown gives min(2, 1) = 1; removing the only
    // page gives -1.
    _currentPage = std::min(_currentPage, static_cast<int>(_pages.size()) - 1);
    layoutPages();
}

void PageView::removeAllPages()
{
    while (!_pages.empty())
        removePageAtIndex(static_cast<int>(_pages.size()) - 1);
}

void PageView::setCurrentPageIndex(int index) { turnTo(index, 0); }

void PageView::scrollToPage(int index, float seconds) { turnTo(index, seconds); }

void PageView::turnTo(int index, float seconds)
{
    if (!getPage(index))
        return;
    // Compared before _currentPage changes, and kept once set, so a turn caught by a finger still
    // reports later. Both fields are set before the scroll starts because 0 seconds runs
    // onScrollingEnded inside the call.
    _turnPending = _turnPending || index != _currentPage;
    _currentPage = index;
    startAutoScroll(containerPositionOfPage(index), seconds, true);
}

float PageView::scrollThreshold() const
{
    return _usingCustomThreshold ? _customThreshold : _contentSize.width / 2;
}

void PageView::handleReleaseLogic(Touch*)
{
    // The returned velocity is dropped, so the distance dragged alone decides the turn.
    endDrag();
    if (_pages.empty()) {
        settle();
        return;
    }
    // Dragged to the left (negative) shows the next page.
    const float offset = getInnerContainerPosition().x - containerPositionOfPage(_currentPage).x;
    // At width 300 page 1 rests at -300; released at -460 the offset is -160, past -150, so page 2
    // follows.
    int target = _currentPage;
    if (offset < -scrollThreshold())
        target = std::min(_currentPage + 1, static_cast<int>(_pages.size()) - 1);
    else if (offset > scrollThreshold())
        target = std::max(_currentPage - 1, 0);
    turnTo(target, kPageTurnDuration);
}

void PageView::onScrollingEnded()
{
    if (!_turnPending)
        return;
    // Cleared first, so that a callback starting another turn keeps the flag it sets.
    _turnPending = false;
    if (PageEventCallback callback = _pageCallback)
        callback(this, EventType::TURNING);
}

void PageView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // Null until ScrollView::init has made the container.
    if (getInnerContainer())
        layoutPages();
}

void PageView::layoutPages()
{
    const Size view = _contentSize;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Layout* page = _pages[i];
        page->setContentSize(view);
        // The page's lower-left corner at its slot, whatever its anchor.
        const Vec2 anchor = page->isIgnoreAnchorPointForPosition() ? Vec2{} : page->getAnchorPointInPoints();
        page->setPosition(static_cast<float>(i) * view.width + anchor.x * page->getScaleX(), anchor.y * page->getScaleY());
    }
    setInnerContainerSize({view.width * static_cast<float>(_pages.size()), view.height});
    if (_currentPage >= 0) {
        // A running turn aims at a position computed from the old layout.
        stopAutoScroll();
        setInnerContainerPosition(containerPositionOfPage(_currentPage));
    }
}

}  // namespace stage::ui
