#pragma once
// The scrolling, clipped icon list: lays out the cells of an adapter in a row (or a column) and
// tells a tap on a cell from a drag of the list.
//
// The content container is the scroll view's inner container. A tap is a touch that began on a
// cell and ended on it without travelling more than 10 points along the scroll axis. The lift
// layer sits above the content, follows its position and is drawn outside the clipping; while it
// holds any node the list takes no new touches. As with any scroll view, nodes added to the list
// go to the content container.

#include "list/EventSprite.h"
#include "list/MyBaseAdapter.h"

#include "core/RefPtr.h"
#include "ui/ScrollView.h"

#include <cstddef>
#include <vector>

namespace stage {
class Layer;
}

namespace Nimbo {

class MyScollView : public stage::ui::ScrollView {
public:
    static constexpr float kTapSlop = 10;            // points along the scroll axis
    static constexpr float kDragDecideDistance = 8;  // points from the start before a drag counts
    static constexpr int kLiftLayerZOrder = 20;
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);

    // A list whose view is width x height points.
    static MyScollView* create(float width, float height);
    bool initWithViewSize(float width, float height);

    void setSpace(float value) { space = value; }
    void setMarginLeft(float value) { marginLeft = value; }
    void setMarginRight(float value) { marginRight = value; }
    void setMarginTop(float value) { marginTop = value; }
    void setMarginBottom(float value) { marginBottom = value; }

    // Fills or refills the list: ends any motion and drag, empties the content and the lift layer,
    // puts both back at (0, 0), then setAdapter.
    void changeAdapter(MyBaseAdapter* newAdapter);
    // Keeps the new adapter, drops the old cells and lays out the new adapter's cells.
    virtual void setAdapter(MyBaseAdapter* newAdapter);
    MyBaseAdapter* getAdapter() const { return adapter.get(); }
    void updateButton() {}

    // A cell's touch ended inside it: a tap unless the touch travelled along the list.
    virtual void touchEnd(EventSprite* cell, int tag, stage::Touch* touch);
    // A touch began on a cell: whether the cell takes it.
    virtual bool touchDown(EventSprite* cell, int tag, stage::Touch* touch);

    // The cells in adapter order.
    const std::vector<stage::RefPtr<EventSprite>>& getItems() const { return items; }
    // The position of the cell in getItems(), or kNoIndex.
    size_t indexOf(const EventSprite* cell) const;
    stage::Layer* getLiftLayer() const { return liftLayer; }
    EventSprite* getPressedItem() const { return pressedItem; }

    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;
    // Clipped: children of negative z-order, the list, its other children; then, unclipped, the
    // lift layer.
    void visit(stage::Renderer& renderer, const stage::AffineTransform& parentTransform) override;

    MyScollView() = default;  // use create()
    ~MyScollView() override;

private:
    void layoutHorizontally();
    void layoutVertically();
    bool liftLayerHoldsNodes() const;
    // Whether a drag at `degrees` (atan2 of the move from the start) runs along the scroll axis.
    bool isAlongScrollAxis(float degrees) const;
    void releasePressedItem();

    std::vector<stage::RefPtr<EventSprite>> items;
    bool moved = false;
    float space = 0;
    float marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    stage::RefPtr<MyBaseAdapter> adapter;
    EventSprite* pressedItem = nullptr;  // one of items while a touch that began on it lasts
    stage::Layer* liftLayer = nullptr;   // a child of the list
};

}  // namespace Nimbo
