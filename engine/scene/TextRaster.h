#pragma once
// Turns laid-out text into pixels: grey anti-aliased glyph coverage, filled with one colour.

#include "core/Color.h"

namespace stage {

class FontFace;
class Surface;
struct TextLayout;

// A new surface the size of the layout's box (autoreleased), premultiplied; glyphs outside the
// box are clipped. Null when the box is empty.
Surface* rasterizeText(FontFace& face, const TextLayout& layout, Color4B color);

}  // namespace stage
