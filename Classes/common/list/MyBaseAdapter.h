#pragma once
// The source of an icon list's cells: one cell per picture path, in order, and the scene's
// callback for a tapped cell.

#include "core/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Nimbo {

class EventSprite;
class MyScollView;

class MyBaseAdapter : public stage::Ref {
public:
    // The tapped cell, its position in the list (all bits set when it is not in it) and the list.
    using ItemClick = std::function<void(EventSprite* cell, size_t index, MyScollView* list)>;

    // One cell per path, in list order.
    std::vector<std::string> paths;

    MyBaseAdapter() = default;  // created with new and autoreleased by its owner
    explicit MyBaseAdapter(std::vector<std::string> itemPaths) : paths(std::move(itemPaths)) {}
    ~MyBaseAdapter() override = default;

    // A new autoreleased cell showing paths[index] (null when the picture cannot be loaded).
    // Throws std::out_of_range for an index not less than getCount().
    virtual EventSprite* getItem(size_t index);
    virtual size_t getCount() { return paths.size(); }
    virtual void setItemClick(const ItemClick& callback) { itemClick = callback; }
    // What the list calls when a cell is tapped.
    virtual ItemClick getItemClick() { return itemClick; }
    virtual void setMyScollView(MyScollView* list) { scrollView = list; }
    MyScollView* getMyScollView() const { return scrollView; }

protected:
    ItemClick itemClick;
    MyScollView* scrollView = nullptr;  // the list showing this adapter; it owns the adapter
};

}  // namespace Nimbo
