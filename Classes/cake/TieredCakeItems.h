#pragma once
// The item rules of the tiered cake, by list index k of the icon list (k >= 1 is item k - 1):
// the pictures of every category, the tier defaults, the topper anchor, and the five preset
// places of the cream pieces that drop onto the cake (in the stand's space, bottom tier first,
// each with the scale the piece takes there).

#include "core/Math.h"

#include <string>

class TieredCakeItems {
public:
    static constexpr const char* kDefaultTray = "PNG/Lumivale_CAKE/CAKE PNG/6/tray.png";
    static constexpr const char* kLowTopperAnchor = "cake_topper_0";
    static constexpr const char* kHighTopperAnchor = "cake_topper_1";
    static constexpr int kPresetPlaces = 5;
    // Spread cream goes only inside the rectangle at this corner of the stand, of the size of
    // "move_limit".
    static constexpr float kCreamAreaX = 110;
    static constexpr float kCreamAreaY = 167;

    struct Place {
        stage::Vec2 position;
        float scale;
    };

    // The picture of item k of a category ("cake" on tier `tier`, "toppers", "tray", "cream");
    // empty for another category.
    static std::string picture(const std::string& category, int k, int tier);
    // A tier's picture before it has a design.
    static std::string defaultTierPicture(int tier);
    // The name of the anchor node a topper goes to.
    static const char* topperAnchor(int k);
    // Whether cream k drops onto the preset places (otherwise it is spread with the finger).
    static bool isPresetCream(int k);
    // Place `place` (0 .. 4) of a preset cream.
    static Place presetPlace(int k, int place);

    TieredCakeItems() = delete;
};
