#pragma once
// Text layout in screen pixels: lines split at "\n", words wrapped at a box width (words longer
// than the box broken between letters), kerning, and the placement of the lines in their box.

#include <string>
#include <string_view>
#include <vector>

namespace stage {

class FontFace;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Malformed bytes decode as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

struct TextLayoutParams {
    float pixelSize = 12;
    int boxWidth = 0;     // 0: as wide as the longest line, no wrapping
    int boxHeight = 0;    // 0: as high as the lines; else lines outside the box are clipped
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float lineHeight = 0;   // baseline to baseline; 0: the font's
    float lineSpacing = 0;  // added between lines
};

// A glyph's pen position on its baseline, in pixels from the box's top-left corner (y down).
struct PlacedGlyph {
    unsigned glyph = 0;
    int x = 0, baseline = 0;
};

struct TextLayout {
    float pixelSize = 0;
    std::vector<PlacedGlyph> glyphs;  // visible glyphs only (no spaces)
    int width = 0, height = 0;        // the box
    int lineCount = 0;                // an empty text has none
};

// Sets the face's size to params.pixelSize.
TextLayout layoutText(FontFace& face, std::u32string_view text, const TextLayoutParams& params);

}  // namespace stage
