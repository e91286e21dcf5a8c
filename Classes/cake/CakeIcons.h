#pragma once
// The icon lists of both cake scenes: how many items each category offers, the icon paths of a
// list (the removal icon first, so list index k >= 1 is item k - 1), and the opening of the icon
// bar for a chosen tab.

#include "list/MyBaseAdapter.h"

#include <string>
#include <vector>

class StudioLayer;
namespace Nimbo {
class MyScollView;
}

class CakeIcons {
public:
    // The two picture folders: shared and figure-cake pictures, and the tiered cake's own.
    inline static const std::string kSharedFolder = "PNG/Lumivale_CAKE/CAKE PNG/6/";
    inline static const std::string kTierFolder = "PNG/Lumivale_CAKE/CAKE PNG/7/";
    inline static const std::string kRemovalIcon = "ui/decorate/no.png";
    inline static const std::string kIconFrame = "PNG/dressup/ui/icon_.png";
    inline static const std::string kChosenIconFrame = "PNG/dressup/ui/icon.png";
    inline static const std::string kOpenSound = "sound/select.mp3";
    // The list content starts this far left of its place and slides back once the bar is in.
    static constexpr float kContentSlide = 400;
    static constexpr float kContentSlideTime = 0.6f;

    // 28 "cake", 21 "toppers", 37 "cream", 16 "tray", 25 "cake-topping", 15 for any other name.
    static int itemCount(const std::string& category);
    // The removal icon, then "<folder>icon/<category>/<category><i>.png" for every item i.
    static std::vector<std::string> iconPaths(const std::string& category, const std::string& folder);

    // Fills `list` with a new icon adapter of `paths` (the cake frames) whose taps go to
    // `itemClick`, plays the opening sound, shows "icon_bg" and plays the layout's "show_icon";
    // meanwhile the list's content waits 400 points to the left, and when the bar is in it slides
    // back over 0.6 s and every cell squashes.
    static void openBar(StudioLayer* layout, Nimbo::MyScollView* list, const std::vector<std::string>& paths,
                        const Nimbo::MyBaseAdapter::ItemClick& itemClick);

    CakeIcons() = delete;
};
