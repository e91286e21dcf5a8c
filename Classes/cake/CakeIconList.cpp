/*
 * Builds and opens a horizontal icon list for choosing cake decorations. createInBar makes the
 * list once inside the bar; open then gives it a fresh adapter for each set of paths, usually from
 * iconPaths. Opening is a chain: the icons are shifted left, the layout's bar animation plays, and
 * its end callback slides them back and pulses them.
 */
#include "cake/CakeIconList.h"

#include "ActionHelper.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "StudioLayer.h"
#include "list/IconListAdapter.h"
#include "list/MyScollView.h"

#include "time/Actions.h"

#include <map>

using namespace stage;

int CakeIconList::itemCount(const std::string& category)
{
    // Built on the first call and shared afterwards. A count is also the upper bound of the
    // picture numbers in iconPaths, so it must agree with the pictures supplied.
    static const std::map<std::string, int> counts{
        {"cake", 28}, {"toppers", 21}, {"cream", 37}, {"tray", 16}, {"cake-topping", 25}};
    const auto found = counts.find(category);
    return found == counts.end() ? 15 : found->second;
}

std::vector<std::string> CakeIconList::iconPaths(const std::string& category, const std::string& folder)
{
    // The removal icon takes index 0. "tray" gives 17 paths: index 1 is tray0.png and index 16 is
    // tray15.png.
    std::vector<std::string> paths{kRemovalIcon};
    const int count = itemCount(category);
    for (int i = 0; i < count; ++i)
        paths.push_back(folder + category + "/" + category + std::to_string(i) + ".png");
    return paths;
}

Nimbo::MyScollView* CakeIconList::createInBar(Node* bar, float layerWidth)
{
    if (!bar)
        return nullptr;
    // The inset comes off twice: a layer 640 wide gives a bar of 600 and a list of 560.
    const float barWidth = layerWidth - kInset;
    bar->setContentSize({barWidth, bar->getContentSize().height});
    Nimbo::MyScollView* list = Nimbo::MyScollView::create(barWidth - kInset, kListHeight);
    if (!list)
        return nullptr;
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    list->setMarginLeft(kMarginLeft);
    list->setSpace(kSpace);
    // Centred on the bar, whatever the list's own anchor default.
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition({barWidth / 2, bar->getContentSize().height / 2});
    bar->addChild(list);
    return list;
}

void CakeIconList::open(StudioLayer* layout, Nimbo::MyScollView* list, std::vector<std::string> paths,
                        const Nimbo::MyBaseAdapter::ItemClick& onItem)
{
    if (!layout || !list)
        return;
    // autorelease gives up the reference that new created, so no delete is needed here.
    auto* adapter = new Nimbo::IconListAdapter(std::move(paths));
    adapter->autorelease();
    adapter->setIconBg(kIconFrame);
    adapter->setChooseBg(kChosenIconFrame);
    adapter->setItemClick(onItem);

    SingleInstance<SoundPlayer>::getInstance()->playEffect(kOpenSound);
    list->changeAdapter(adapter);
    Node* icons = list->getInnerContainer();
    // A relative shift keeps whatever position the container has after the adapter change; the
    // MoveBy below undoes exactly this distance.
    icons->setPosition(icons->getPosition() - Vec2{kIconSlide, 0});

    if (Node* bar = layout->getNodeByName(kBarName))
        bar->setVisible(true);
    // The lambda holds a plain pointer, so the list must still exist when the bar animation ends.
    layout->playAction(kShowBar, [list] {
        auto pulseCells = [list] {
            for (const auto& cell : list->getItems())
                cell->runAction(ActionHelper::getScaleBtnAction());
        };
        list->getInnerContainer()->runAction(Sequence::create(
            MoveBy::create(kIconSlideSeconds, {kIconSlide, 0}), CallFunc::create(pulseCells)));
    });
}
