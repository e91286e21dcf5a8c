#pragma once

#include <map>
#include <optional>
#include <string>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied), 0..1
};

// "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
std::optional<Rgba> parseHexColor(const std::string& text);

// Moves the lightness towards black (amount > 0) or white (amount < 0), keeping the hue; a darker
// edge of the same hue is what makes pastel shapes read as soft rather than drawn in ink.
Rgba shadeColor(const Rgba& color, double amount);

Rgba mixColor(const Rgba& a, const Rgba& b, double t);

using Palette = std::map<std::string, Rgba>;

}  // namespace assetgen
