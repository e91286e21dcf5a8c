#pragma once
// Turns laid-out text into pixels: grey anti-aliased glyph coverage, filled with one colour.

#include "core/Color.h"

namespace stage {

class FontFace;
class Surface;
struct TextLayout;

// The text in a surface the size of the layout's box, premultiplied; glyphs outside the box are
// clipped. `reuse` is drawn over when it has that size (text that changes often keeps its size),
// else a new surface is made (autoreleased). Null when the box is empty.
Surface* rasterizeText(FontFace& face, const TextLayout& layout, Color4B color, Surface* reuse = nullptr);

}  // namespace stage
