#pragma once

#include <map>
#include <string>
#include <vector>

#include "Color.h"
#include "JsonNode.h"
#include "PictureModel.h"

namespace assetgen {

// What every picture recipe shares: the palette, the outline and shading defaults, the drop
// shadow and the named parts (a face, a padlock, a tile) that recipes place with "use".
struct PictureStyle {
    Palette palette;
    std::map<std::string, JsonNode> parts;
    double outlineWidth = 3;
    double darken = 0.3;  // how much darker an outline is than its fill
    double shade = 0.1;
    Shadow shadow;
    std::string fingerprint;  // hash of everything above, for the content cache
};

// Pack font name -> file on this machine ("fonts/Andika-Bold.ttf" -> /usr/share/fonts/...).
using FontFiles = std::map<std::string, std::string>;

struct PictureJob {
    PictureRecipe recipe;
    std::string inputHash;  // changes whenever anything that shapes the picture changes
    bool onContactSheet = true;  // a family shows its first row there, so the sheet stays readable
};

constexpr int kFamilyMembersOnContactSheet = 6;

PictureStyle parsePictureStyle(const JsonNode& document);
// One group file: its own palette, parts and "let" on top of the shared style, then its pictures;
// an entry with "each" is a family of pictures (PictureFamily.h).
std::vector<PictureJob> parsePictureGroup(const JsonNode& document, const PictureStyle& shared, const FontFiles& fonts);

}  // namespace assetgen
