#include "list/IconListAdapter.h"

#include "list/EventSprite.h"
#include "list/MyScollView.h"

#include "scene/Sprite.h"

using stage::Sprite;
using stage::Vec2;

namespace Nimbo {

namespace {

// The frame goes on the cell's centre, at `z` among the cell's own children.
void addFrame(EventSprite* cell, Sprite* frame, int z)
{
    const stage::Size& size = cell->getContentSize();
    frame->setPosition(Vec2{size.width / 2, size.height / 2});
    cell->addChild(frame, z);
}

void showIconBg(EventSprite* cell, bool show)
{
    if (stage::Node* iconBg = cell->getChildByName(IconListAdapter::kIconBgName))
        iconBg->setVisible(show);
}

}  // namespace

IconListAdapter::IconListAdapter(std::vector<std::string> itemPaths) : MyBaseAdapter(std::move(itemPaths))
{
    clickHandler = [this](EventSprite* cell, size_t index, MyScollView*) { tapCell(cell, index); };
}

IconListAdapter::~IconListAdapter() = default;

EventSprite* IconListAdapter::getItem(size_t index)
{
    EventSprite* cell = MyBaseAdapter::getItem(index);
    if (cell)
        configItem(cell, index);
    return cell;
}

void IconListAdapter::configItem(EventSprite* cell, size_t)
{
    if (Sprite* frame = Sprite::create(iconBg)) {
        frame->setName(kIconBgName);
        addFrame(cell, frame, -2);  // behind the icon picture
    }
}

bool IconListAdapter::tapCell(EventSprite* cell, size_t index)
{
    if (scrollView)
        for (const auto& item : scrollView->getItems())
            showIconBg(item, true);
    if (cell)
        showIconBg(cell, false);

    if (chosenFrame)
        chosenFrame->removeFromParent();
    chosenFrame = Sprite::create(chooseBg);
    if (chosenFrame && scrollView && index < scrollView->getItems().size())
        addFrame(scrollView->getItems()[index], chosenFrame, -1);  // over the common frame, behind the icon

    if (itemClick) {
        // The scene may refill the list from its callback, which releases this adapter.
        stage::RefPtr<IconListAdapter> keepAlive(this);
        itemClick(cell, index, scrollView);
    }
    return true;
}

}  // namespace Nimbo
