#pragma once
// Pages side by side in a horizontal scroll view, each the size of the view. A drag that ends past
// the scroll threshold (half a page, or a custom number of points) turns to the neighbouring page;
// a shorter one turns back. The turn takes kPageTurnDuration, eased out, and the page-turning
// callback hears TURNING when a turn to another page has come to rest.

#include "ui/ScrollView.h"

#include <functional>
#include <vector>

namespace stage::ui {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageEventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kPageTurnDuration = 0.3f;

    static PageView* create();
    bool init() override;

    // A page that already has a parent (this view or another), or null, is ignored. Inserting before the page shown keeps it shown.
    void addPage(Layout* page);
    void insertPage(Layout* page, int index);
    void removePage(Layout* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<Layout*>& getPages() const { return _pages; }
    Layout* getPage(int index) const;

    // -1 without pages. During a turn, the page being turned to.
    int getCurrentPageIndex() const { return _currentPage; }
    // Shows the page at once.
    void setCurrentPageIndex(int index);
    // Turns to the page over `seconds`.
    void scrollToPage(int index, float seconds = kPageTurnDuration);

    void setCustomScrollThreshold(float points) { _customThreshold = points; }
    float getCustomScrollThreshold() const { return _customThreshold; }
    void setUsingCustomScrollThreshold(bool use) { _usingCustomThreshold = use; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomThreshold; }

    using ScrollView::addEventListener;
    // The page-turning callback; an empty one removes the old one.
    void addEventListener(const PageEventCallback& callback) { _pageCallback = callback; }

    PageView() = default;  // use create()

protected:
    void handleReleaseLogic(Touch* touch) override;
    void onScrollingEnded() override;
    void onSizeChanged() override;

private:
    float scrollThreshold() const;
    Vec2 containerPositionOfPage(int index) const { return {-static_cast<float>(index) * _contentSize.width, 0}; }
    void turnTo(int index, float seconds);
    void layoutPages();

    std::vector<Layout*> _pages;  // children of the inner container
    int _currentPage = -1;
    bool _turnPending = false;  // a turn to another page has not come to rest yet
    float _customThreshold = 0;
    bool _usingCustomThreshold = false;
    PageEventCallback _pageCallback;
};

}  // namespace stage::ui
