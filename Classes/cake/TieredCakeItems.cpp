/*
 * Answers questions about tiered cake items from fixed tables and path patterns, without keeping
 * state. Callers pass the list index k; picture turns it into an item number, while the topper and
 * preset tables are searched by k itself. isPresetCream and presetPlace share one row lookup, so
 * they agree on which creams have places.
 */
#include "cake/TieredCakeItems.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kTieredFolder = "PNG/Lumivale_CAKE/CAKE PNG/7/";
constexpr const char* kSharedFolder = "PNG/Lumivale_CAKE/CAKE PNG/6/";

struct PresetRow {
    // Padding relies on presetRow turning away k <= 0 before the search; otherwise index 0 would
    // match the first row.
    std::array<int, 3> items;  // the list indices sharing the row; 0 pads
    std::array<TieredCakeItems::Place, TieredCakeItems::kPresetPlaces> places;
};

// Each piece was drawn for its own places, so the rows differ slightly.
constexpr std::array<PresetRow, 6> kPresetRows{{
    {{10, 0, 0}, {{{{299, 272}, 1.0f}, {{304, 367}, 0.9f}, {{304, 471}, 0.72f}, {{305, 570}, 0.63f}, {{313, 658}, 0.5f}}}},
    {{12, 0, 0}, {{{{299, 244}, 1.0f}, {{302, 352}, 0.85f}, {{304, 467}, 0.75f}, {{305, 567}, 0.65f}, {{312, 663}, 0.5f}}}},
    {{14, 0, 0}, {{{{299, 242}, 1.0f}, {{299, 359}, 0.88f}, {{303, 466}, 0.77f}, {{305, 570}, 0.68f}, {{310, 665}, 0.5f}}}},
    {{18, 0, 0}, {{{{299, 260}, 1.0f}, {{300, 361}, 0.88f}, {{305, 464}, 0.74f}, {{305, 567}, 0.63f}, {{312, 666}, 0.5f}}}},
    {{23, 0, 0}, {{{{299, 260}, 1.0f}, {{300, 357}, 0.8f}, {{305, 464}, 0.7f}, {{308, 564}, 0.6f}, {{312, 661}, 0.5f}}}},
    {{20, 26, 35}, {{{{299, 242}, 1.0f}, {{304, 361}, 0.9f}, {{305, 469}, 0.75f}, {{305, 570}, 0.65f}, {{310, 668}, 0.5f}}}},
}};

// The result points into the constant table, so it stays valid and is not to be freed. k = 26
// finds the last row, shared with 20 and 35; k = 11 finds none.
const PresetRow* presetRow(int k)
{
    if (k <= 0)
        return nullptr;
    for (const PresetRow& row : kPresetRows)
        if (std::find(row.items.begin(), row.items.end(), k) != row.items.end())
            return &row;
    return nullptr;
}

// "<folder><name>/<name><item>.png"
std::string itemInFolder(const char* folder, const std::string& name, int item)
{
    return folder + name + "/" + name + std::to_string(item) + ".png";
}

}  // namespace

std::string TieredCakeItems::picture(const std::string& category, int k, int tier)
{
    // The file number is one below the list index, because index 0 is the removal icon.
    const int item = k - 1;
    // Only this category uses the tier: k = 3 on tier 2 gives "cake/cake2/cake2.png" in the tiered
    // folder, where the first 2 is the tier and the last is the item.
    if (category == "cake")
        return std::string(kTieredFolder) + "cake/cake" + std::to_string(tier) + "/cake" + std::to_string(item) + ".png";
    if (category == "toppers")
        return itemInFolder(kTieredFolder, category, item);
    if (category == "tray" || category == "cream")
        return itemInFolder(kSharedFolder, category, item);
    return {};
}

std::string TieredCakeItems::defaultTierPicture(int tier)
{
    return std::string(kTieredFolder) + "cake" + std::to_string(tier) + ".png";
}

const char* TieredCakeItems::topperAnchor(int k)
{
    // The tall toppers stand on the higher anchor.
    constexpr std::array<int, 6> tall{4, 7, 13, 15, 18, 20};
    // The table holds list indices, so its 4 means toppers3.png. An index not listed gets the low
    // anchor.
    return std::find(tall.begin(), tall.end(), k) != tall.end() ? kHighTopperAnchor : kLowTopperAnchor;
}

bool TieredCakeItems::isPresetCream(int k) { return presetRow(k) != nullptr; }

TieredCakeItems::Place TieredCakeItems::presetPlace(int k, int place)
{
    const PresetRow* row = presetRow(k);
    // A cream without a row or a place outside 0 to 4 yields the origin at full scale, so call
    // isPresetCream first to tell this from a real place. For k = 23, place 2 gives (305, 464) at
    // 0.7.
    if (!row || place < 0 || place >= kPresetPlaces)
        return {{0, 0}, 1.0f};
    return row->places[static_cast<size_t>(place)];
}
