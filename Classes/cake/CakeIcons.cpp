/*
 * Supplies icon paths for a category and opens the icon bar with them. The folder passed to
 * iconPaths chooses between the picture sets, while the counts stay the same for both. openBar
 * replaces the list's adapter, moves the content aside and leaves the rest to the callback that
 * follows the bar animation.
 */
#include "cake/CakeIcons.h"

#include "ActionHelper.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "StudioLayer.h"
#include "list/IconListAdapter.h"
#include "list/MyScollView.h"

#include "time/Actions.h"

#include <map>

using namespace stage;

int CakeIcons::itemCount(const std::string& category)
{
    static const std::map<std::string, int> counts{
        {"cake", 28}, {"toppers", 21}, {"cream", 37}, {"tray", 16}, {"cake-topping", 25}};
    const auto found = counts.find(category);
    return found == counts.end() ? 15 : found->second;
}

std::vector<std::string> CakeIcons::iconPaths(const std::string& category, const std::string& folder)
{
    // Index 0 is the removal icon, so for "toppers" index 1 is toppers0.png and the last index,
    // 21, is toppers20.png.
    std::vector<std::string> paths{kRemovalIcon};
    const int count = itemCount(category);
    for (int i = 0; i < count; ++i)
        paths.push_back(folder + "icon/" + category + "/" + category + std::to_string(i) + ".png");
    return paths;
}

void CakeIcons::openBar(StudioLayer* layout, Nimbo::MyScollView* list, const std::vector<std::string>& paths,
                        const Nimbo::MyBaseAdapter::ItemClick& itemClick)
{
    if (!layout || !list)
        return;
    auto* adapter = new Nimbo::IconListAdapter(paths);
    adapter->autorelease();
    adapter->setIconBg(kIconFrame);
    adapter->setChooseBg(kChosenIconFrame);
    SingleInstance<SoundPlayer>::getInstance()->playEffect(kOpenSound);
    list->changeAdapter(adapter);
    adapter->setItemClick(itemClick);
    Node* content = list->getInnerContainer();
    // Done after the adapter change, so the shift applies to the refilled content. The callback
    // adds the same 400 back, which returns the content to where it was.
    content->setPositionX(content->getPositionX() - kContentSlide);

    if (Node* bar = layout->getNodeByName("icon_bg"))
        bar->setVisible(true);
    // The list lives as long as the scene that holds it and the layout's timeline.
    layout->playAction("show_icon", [list] {
        // The slide runs on the container and the squash on the cells, so both can start together
        // without disturbing each other. Each cell gets its own action, because one action object
        // cannot drive several nodes.
        list->getInnerContainer()->runAction(MoveBy::create(kContentSlideTime, {kContentSlide, 0}));
        for (const RefPtr<Nimbo::EventSprite>& cell : list->getItems())
            cell->runAction(ActionHelper::getScaleBtnAction());
    });
}
