#pragma once
// Text in one of the game's bitmap fonts. Our bitmap fonts are TrueType faces at a fixed size and
// colour, described by a small JSON ".fnt" file:
//
//   {"face": "fonts/Andika.ttf", "size": 36, "color": [255, 240, 200]}
//
// "face" is looked up beside the descriptor first, then as an asset path; "size" is in points
// (default kDefaultFontSize); "color" (straight RGB or RGBA) is optional. A TrueType file (".ttf", ".otf") may be
// named directly instead of a descriptor; it keeps the present size and colour.
// Being a Text, it takes text areas and alignments too.

#include "ui/Text.h"

#include <string>

namespace stage::ui {

class TextBMFont : public Text {
public:
    static constexpr float kDefaultFontSize = 24;

    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    // A descriptor that is missing or malformed, or names no loadable face, changes nothing.
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }

    TextBMFont() = default;  // use create()

private:
    std::string _fntFile;
};

}  // namespace stage::ui
