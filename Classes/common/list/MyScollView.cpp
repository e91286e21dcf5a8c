/*
 * Lays out an adapter's cells in a scrolling container and sorts touches into taps, scrolls and
 * drags of one cell. setAdapter makes and places the cells and ties their touch callbacks to
 * touchDown and touchEnd, while the list's own handlers follow the touch as a scroll. The two
 * sides share pressedItem and moved: touchDown has to run before onTouchBegan for the pressed cell
 * to be locked, and touchEnd acts on what onTouchMoved recorded. initWithViewSize must have
 * succeeded first, because touches and drawing use the lift layer it makes.
 */
#include "list/MyScollView.h"

#include "input/Touch.h"
#include "scene/Layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace stage;

namespace Nimbo {

MyScollView* MyScollView::create(float width, float height)
{
    auto* list = new MyScollView();
    if (!list->initWithViewSize(width, height)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool MyScollView::initWithViewSize(float width, float height)
{
    if (!ScrollView::init())
        return false;
    setContentSize({width, height});
    liftLayer = Layer::create();
    // Added as a protected child because an ordinary child would go to the content container and
    // scroll with it.
    addProtectedChild(liftLayer, kLiftLayerZOrder);
    return true;
}

MyScollView::~MyScollView()
{
    // The adapter can outlive the list if someone else holds it, so its plain back pointer is
    // cleared, but only if another list has not taken the adapter over meanwhile.
    if (adapter && adapter->getMyScollView() == this)
        adapter->setMyScollView(nullptr);
}

// --- cells ---------------------------------------------------------------------------------------

void MyScollView::changeAdapter(MyBaseAdapter* newAdapter)
{
    unscheduleAllCallbacks();
    stopAutoScroll();
    endDrag();
    // Done while items still holds the cell, since pressedItem owns nothing.
    releasePressedItem();
    Layout* content = getInnerContainer();
    content->removeAllChildren();
    content->stopAllActions();
    content->setPosition(Vec2{0, 0});
    liftLayer->removeAllChildren();
    liftLayer->setPosition(Vec2{0, 0});
    setAdapter(newAdapter);
}

void MyScollView::setAdapter(MyBaseAdapter* newAdapter)
{
    // Passing the same adapter again skips this detachment and simply rebuilds the cells.
    if (adapter && adapter != newAdapter && adapter->getMyScollView() == this)
        adapter->setMyScollView(nullptr);
    adapter = newAdapter;
    items.clear();
    releasePressedItem();
    if (!adapter)
        return;
    adapter->setMyScollView(this);

    // Skipped cells close the gap, so an index in items can differ from the adapter's: with the
    // second of three pictures missing, the third path's cell has index 1, not 2.
    const size_t count = adapter->getCount();
    items.reserve(count);
    for (size_t i = 0; i < count; ++i)
        // A cell whose picture is missing is left out.
        if (EventSprite* cell = adapter->getItem(i))
            items.emplace_back(cell);

    if (getDirection() == Direction::VERTICAL)
        layoutVertically();
    else
        layoutHorizontally();

    for (const auto& cell : items) {
        // The callbacks hold a plain pointer to the list; an owning one would form a cycle from
        // list to cell to callback and keep both alive.
        cell->touchBegan = [this](EventSprite* c, int tag, Touch* touch) { return touchDown(c, tag, touch); };
        cell->touchEnded = [this](EventSprite* c, int tag, Touch* touch) { touchEnd(c, tag, touch); };
        getInnerContainer()->addChild(cell);
        // Comes after the layout, so that the position saved is the final one, including any lift.
        cell->savePosition();
    }
}

// Neighbours are 2 x space apart, and one space is left after the last cell.
void MyScollView::layoutHorizontally()
{
    float tallest = 0;
    for (const auto& cell : items)
        tallest = std::max(tallest, cell->getContentSize().height);
    // Cells shorter than the view are centred in it: a view 200 high, cells 120 high and a bottom
    // margin of 10 give a centre at 110.
    const float rowHeight = std::max(_contentSize.height, tallest);
    const float centreY = marginBottom + rowHeight / 2;

    float x = marginLeft;
    for (const auto& cell : items) {
        const float halfWidth = cell->getContentSize().width / 2;
        x += halfWidth;
        cell->setPosition(Vec2{x, centreY});
        x += halfWidth + 2 * space;
    }
    // The loop has added two spaces after the last cell and one is taken back. With a left margin
    // of 10, a space of 5 and two cells 100 wide, the centres are 60 and 170, x ends at 230 and
    // the width is 225 plus the right margin.
    setInnerContainerSize({x + marginRight - space, centreY + tallest / 2 + marginTop});
    setInnerContainerPosition({0, 0});
}

// The first cell on top: cells are stacked upwards from the last one.
void MyScollView::layoutVertically()
{
    float widest = 0;
    for (const auto& cell : items)
        widest = std::max(widest, cell->getContentSize().width);
    const float centreX = marginLeft + std::max(_contentSize.width, widest) / 2;

    float y = marginBottom;
    for (auto cell = items.rbegin(); cell != items.rend(); ++cell) {
        const float halfHeight = (*cell)->getContentSize().height / 2;
        y += halfHeight;
        (*cell)->setPosition(Vec2{centreX, y});
        y += space + halfHeight;
    }
    // Takes back the space added above the first cell. With a bottom margin of 10, a space of 5
    // and two cells 100 high, the centres are 60 and 165, y ends at 220 and the height is 215 plus
    // the top margin.
    const float contentHeight = y + marginTop - space;
    setInnerContainerSize({centreX + widest / 2 + marginRight, contentHeight});
    // The container is never shorter than the view: lift short content to its top.
    const float lift = getInnerContainerSize().height - contentHeight;
    if (lift > 0)
        for (const auto& cell : items)
            cell->setPositionY(cell->getPositionY() + lift);
    // Shows the top of the content first: a view 400 high over a container 1000 high puts the
    // container at -600.
    setInnerContainerPosition({0, _contentSize.height - getInnerContainerSize().height});
}

size_t MyScollView::indexOf(const EventSprite* cell) const
{
    const auto found = std::find_if(items.begin(), items.end(), [cell](const auto& item) { return item == cell; });
    return found == items.end() ? kNoIndex : static_cast<size_t>(found - items.begin());
}

bool MyScollView::liftLayerHoldsNodes() const { return liftLayer->getChildrenCount() > 0; }

void MyScollView::releasePressedItem()
{
    if (pressedItem)
        pressedItem->setLockMove(false);
    pressedItem = nullptr;
}

// --- taps and drags ------------------------------------------------------------------------------

bool MyScollView::touchDown(EventSprite* cell, int, Touch* touch)
{
    // While something is lifted, only cells in the lift layer take touches, and pressedItem is
    // left alone.
    if (liftLayerHoldsNodes()) {
        if (cell->getParent() != liftLayer)
            return false;
    } else {
        if (!isVisible())
            return false;
        // Clipping only affects drawing, so a cell scrolled out of view has to be refused here.
        if (isClippingEnabled() && !Rect{Vec2{}, _contentSize}.containsPoint(convertToNodeSpace(touch->getLocation())))
            return false;
        pressedItem = cell;
    }
    // The list may not hear this touch (a lifted cell, a cell outside an unclipped view): start
    // it afresh here.
    moved = false;
    return true;
}

void MyScollView::touchEnd(EventSprite* cell, int, Touch* touch)
{
    // The scene's callback may refill the list, which drops the cell and the adapter.
    RefPtr<MyScollView> keepList(this);
    RefPtr<EventSprite> keepCell(cell);
    RefPtr<MyBaseAdapter> keepAdapter(adapter);
    // A touch that travelled still counts as a click when the cell itself asked to move; otherwise
    // the cell is told that its touch was cancelled.
    if (!moved || cell->isRequsetMove()) {
        if (adapter)
            if (MyBaseAdapter::ItemClick click = adapter->getItemClick())
                click(cell, indexOf(cell), this);
    } else {
        cell->onTouchCancle(touch, nullptr);
    }
    cell->setLockMove(false);
    // The callback may have changed pressedItem, and a lifted cell never became it, so only a
    // match is cleared.
    if (pressedItem == cell)
        pressedItem = nullptr;
}

bool MyScollView::onTouchBegan(Touch* touch, Event* event)
{
    if (liftLayerHoldsNodes())
        return false;
    moved = false;
    // The scroll view takes only touches on a visible list.
    const bool taken = ScrollView::onTouchBegan(touch, event);
    if (pressedItem)
        pressedItem->setLockMove(taken);  // the cell stays still while the list scrolls
    liftLayer->setPosition(getInnerContainerPosition());
    return taken;
}

bool MyScollView::isAlongScrollAxis(float degrees) const
{
    // The sign only tells up from down, so dropping it treats both alike: a move of (3, 10) or (3,
    // -10) gives about 73 degrees, which is along a vertical list and across a horizontal one.
    const float angle = std::fabs(degrees);
    if (getDirection() == Direction::VERTICAL)
        return angle >= 60 && angle <= 150;
    return angle <= 30 || angle >= 150;
}

void MyScollView::onTouchMoved(Touch* touch, Event* event)
{
    ScrollView::onTouchMoved(touch, event);
    const Vec2 travel = touch->getLocation() - touch->getStartLocation();
    const float alongAxis = getDirection() == Direction::VERTICAL ? travel.y : travel.x;
    // Once set, this lasts for the whole touch, so moving back to the start does not make it a tap
    // again.
    if (std::fabs(alongAxis) > kTapSlop)
        moved = true;
    // The direction is judged before the tap limit is reached: 9 points along a horizontal list
    // drop pressedItem, yet lifting the finger there is still a tap. The dropped cell stays locked
    // until touchEnd unlocks it.
    if (pressedItem && travel.length() > kDragDecideDistance) {
        const float degrees = std::atan2(travel.y, travel.x) * 180 / std::numbers::pi_v<float>;
        if (isAlongScrollAxis(degrees))
            pressedItem = nullptr;  // a scroll, not the cell's drag
        else
            pressedItem->setLockMove(false);
    }
    // Once the cell is being dragged the list gives up its own drag, so that the two do not move
    // together.
    if (pressedItem && pressedItem->isRequsetMove() && isDragging()) {
        endDrag();
        settle();
    }
}

void MyScollView::onTouchEnded(Touch* touch, Event* event)
{
    ScrollView::onTouchEnded(touch, event);
    pressedItem = nullptr;  // its cell has heard the end first
}

void MyScollView::onTouchCancelled(Touch* touch, Event* event)
{
    ScrollView::onTouchCancelled(touch, event);
    releasePressedItem();
}

// --- drawing -------------------------------------------------------------------------------------

void MyScollView::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!_visible)
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const bool clipped = beginClip(renderer, transform);
    const auto& children = getChildren();
    size_t i = 0;
    // Relies on the children being in z-order: it stops at the first one that is not negative, and
    // the second loop carries on from there.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children.size(); ++i)
        if (children[i] != liftLayer)
            children[i]->visit(renderer, transform);
    if (clipped)
        endClip(renderer);
    // Drawn after the clip ends but with the same transform, so lifted cells keep their place and
    // are not cut at the list's edge.
    liftLayer->visit(renderer, transform);
}

}  // namespace Nimbo
