#pragma once
// The icon bar of the cake decoration scenes: how many items each category has, the icon
// pictures of a category's list (the removal icon first, so list index k >= 1 is item k - 1),
// the horizontal list inside the layout's bar "icon_bg", and the bar's opening: the list is
// refilled, the bar slides in ("show_icon"), the icons follow from the left and pulse once.

#include "list/MyBaseAdapter.h"

#include <string>
#include <vector>

namespace stage {
class Node;
}
namespace Nimbo {
class MyScollView;
}
class StudioLayer;

class CakeIconList {
public:
    static constexpr const char* kRemovalIcon = "ui/decorate/no.png";
    static constexpr const char* kIconFolder = "PNG/Lumivale_CAKE/CAKE PNG/6/icon/";
    static constexpr const char* kIconFrame = "PNG/dressup/ui/icon_.png";
    static constexpr const char* kChosenIconFrame = "PNG/dressup/ui/icon.png";
    static constexpr const char* kBarName = "icon_bg";
    static constexpr const char* kShowBar = "show_icon";
    static constexpr const char* kHideBar = "hide_icon";
    static constexpr const char* kOpenSound = "sound/select.mp3";

    // The bar is the layer's width less this; the list is the bar's width less this again.
    static constexpr float kInset = 40;
    static constexpr float kListHeight = 94;
    static constexpr float kMarginLeft = 15;
    static constexpr float kSpace = 25;
    // The icons wait this far to the left while the bar comes in, then slide back.
    static constexpr float kIconSlide = 400;
    static constexpr float kIconSlideSeconds = 0.6f;

    // Items of a category: 28 "cake", 21 "toppers", 37 "cream", 16 "tray", 25 "cake-topping",
    // 15 for any other name.
    static int itemCount(const std::string& category);
    // The removal icon, then "<folder><category>/<category><i>.png" for every item i.
    static std::vector<std::string> iconPaths(const std::string& category, const std::string& folder = kIconFolder);

    // Widens the bar to `layerWidth` - 40 (keeping its height) and centres on it a new horizontal
    // list of (bar width - 40) x 94. Null when there is no bar.
    static Nimbo::MyScollView* createInBar(stage::Node* bar, float layerWidth);
    // Fills the list with icons of `paths` in the cake frames, tapped cells reaching `onItem`,
    // and opens the layout's bar.
    static void open(StudioLayer* layout, Nimbo::MyScollView* list, std::vector<std::string> paths,
                     const Nimbo::MyBaseAdapter::ItemClick& onItem);

    CakeIconList() = delete;
};
