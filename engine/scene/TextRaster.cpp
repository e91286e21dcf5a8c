/*
 * Draws laid-out glyphs into a surface in two stages. The glyph bitmaps are first merged into one
 * coverage mask the size of the box, then pixman paints a solid colour through that mask. Merging
 * first lets overlapping glyphs be tinted once, together, even in a translucent colour.
 */
#include "scene/TextRaster.h"

#include "render/PixelMath.h"
#include "render/PixmanImage.h"
#include "render/Renderer.h"
#include "scene/FontFace.h"
#include "scene/TextLayout.h"

#include <algorithm>
#include <vector>

namespace stage {

namespace {

// 8-bit coverage of the whole box; rows padded to whole words, as pixman wants.
struct CoverageMask {
    // `stride` must stay declared before `values`, whose initialiser uses it. A width of 10 gives
    // a stride of 12.
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> values;

    CoverageMask(int w, int h) : width(w), height(h), stride((w + 3) & ~3), values(static_cast<size_t>(stride) * h) {}

    // Neighbouring glyphs may overlap at their anti-aliased edges: coverage combines as "over".
    void add(const GlyphBitmap& glyph, int penX, int baseline)
    {
        const int x0 = penX + glyph.left, y0 = baseline - glyph.top;
        // Clips in glyph coordinates: x0 = -3 skips the first three columns. A glyph wholly
        // outside gets an empty range.
        const int fromX = std::max(0, -x0), toX = std::min(glyph.width, width - x0);
        const int fromY = std::max(0, -y0), toY = std::min(glyph.rows, height - y0);
        for (int y = fromY; y < toY; ++y) {
            const uint8_t* in = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
            uint8_t* out = values.data() + static_cast<size_t>(y0 + y) * stride + x0;
            // Two half-covered pixels of 128 give 128 + 128 - 64 = 192, so the sum cannot pass
            // 255.
            for (int x = fromX; x < toX; ++x)
                out[x] = static_cast<uint8_t>(out[x] + in[x] - pixel::mulDiv255(out[x], in[x]));
        }
    }
};

}  // namespace

Surface* rasterizeText(FontFace& face, const TextLayout& layout, Color4B color, Surface* reuse)
{
    if (layout.width <= 0 || layout.height <= 0)
        return nullptr;
    const bool fits = reuse && reuse->width() == layout.width && reuse->height() == layout.height;
    Surface* surface = fits ? reuse : Surface::create(layout.width, layout.height);
    if (!surface)
        return nullptr;
    CoverageMask mask(layout.width, layout.height);
    // The glyphs were placed at this size, but the face may have been set to another since.
    face.setPixelSize(layout.pixelSize);
    for (const PlacedGlyph& glyph : layout.glyphs)
        if (const GlyphBitmap* bitmap = face.glyphBitmap(glyph.glyph))
            mask.add(*bitmap, glyph.x, glyph.baseline);

    // Pixman uses the mask's memory in place, so `mask` must outlive this image.
    PixmanImage coverage(pixman_image_create_bits(PIXMAN_a8, mask.width, mask.height,
                                                  reinterpret_cast<uint32_t*>(mask.values.data()), mask.stride));
    PixmanImage fill = PixmanImage::solid(pixel::premultiply(color));
    // The source operator ignores what the surface held: zero coverage writes a transparent pixel,
    // where "over" would leave old text showing in a reused surface.
    pixman_image_composite32(PIXMAN_OP_SRC, fill.get(), coverage.get(), surface->pixmanImage(), 0, 0, 0, 0, 0, 0,
                             mask.width, mask.height);
    surface->touch();  // every pixel is written: the source operator replaces the old text
    return surface;
}

}  // namespace stage
