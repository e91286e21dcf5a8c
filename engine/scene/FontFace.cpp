/*
 * Loads font files through FreeType and serves glyph indices, advances, kerning and coverage
 * bitmaps from them. FontFace::get finds or loads the face in a process-wide table that owns it.
 * Metrics and glyphs come from whichever size setPixelSize last activated, so that call has to
 * precede them. Advances and bitmaps are kept under a key that joins size and glyph, which lets
 * labels of different sizes share one face.
 */
#include "scene/FontFace.h"

#include "core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <memory>

namespace stage {

namespace {

// Light hinting snaps outlines to the pixel grid vertically only: crisp baselines without
// distorting letter shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

struct FaceCache {
    FT_Library library = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces;
};

// Lives as long as the process: labels may outlive any owner we could give it.
FaceCache& faceCache()
{
    static FaceCache* cache = [] {
        auto* c = new FaceCache();
        if (FT_Error error = FT_Init_FreeType(&c->library)) {
            STAGE_LOG_ERROR("FreeType cannot start (error %d)", error);
            // With no library, get returns null for each path, and labels fail to initialise
            // instead of crashing.
            c->library = nullptr;
        }
        return c;
    }();
    return *cache;
}

}  // namespace

FontFace* FontFace::get(const std::string& fullPath)
{
    FaceCache& cache = faceCache();
    if (auto it = cache.faces.find(fullPath); it != cache.faces.end())
        return it->second.get();
    if (!cache.library)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_Error error = FT_New_Face(cache.library, fullPath.c_str(), 0, &face)) {
        STAGE_LOG_WARN("cannot load the font %s (FreeType error %d)", fullPath.c_str(), error);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        STAGE_LOG_WARN("the font %s has no outlines", fullPath.c_str());
        // No FontFace owns the handle yet, so it has to be freed by hand here.
        FT_Done_Face(face);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique; the map's unique_ptr takes
    // ownership on the next line.
    auto* loaded = new FontFace(face, fullPath);
    cache.faces.emplace(fullPath, std::unique_ptr<FontFace>(loaded));
    return loaded;
}

FontFace::FontFace(FT_Face face, std::string path)
    : _face(face), _path(std::move(path)), _hasKerning(FT_HAS_KERNING(face))
{
}

FontFace::~FontFace() { FT_Done_Face(_face); }  // frees its sizes too

// Sizes are keyed in 1/64 pixel: 12.5 pixels gives key 800, and requests that round to the same
// key share one FreeType size. When FreeType cannot make a size, the previous one stays current
// and _pixelSize is unchanged, so the next call tries again.
void FontFace::setPixelSize(float pixels)
{
    if (pixels == _pixelSize)
        return;
    // One FreeType size per pixel size, so switching between sizes is only an activation.
    const Pos26_6 key = toPos26_6(pixels);
    if (auto it = _sizes.find(key); it != _sizes.end()) {
        FT_Activate_Size(it->second);
    } else {
        FT_Size size = nullptr;
        if (FT_New_Size(_face, &size) != 0) {
            STAGE_LOG_WARN("the font %s cannot make another size", _path.c_str());
            return;
        }
        // FT_Set_Char_Size acts on the active size, so the new one must be activated first or the
        // previous size would be overwritten.
        FT_Activate_Size(size);
        FT_Set_Char_Size(_face, 0, key, 72, 72);  // 72 dpi: one point is one pixel
        _sizes.emplace(key, size);
    }
    _pixelSize = pixels;
    _sizeKey = key;
}

unsigned FontFace::glyphIndex(char32_t codepoint) const { return FT_Get_Char_Index(_face, codepoint); }

// The size key fills the upper 32 bits and the glyph index the lower. At 12 pixels the key is 768,
// so glyph 5 becomes (768 << 32) | 5.
uint64_t FontFace::glyphKey(unsigned glyph) const { return (static_cast<uint64_t>(_sizeKey) << 32) | glyph; }

Pos26_6 FontFace::advance(unsigned glyph)
{
    const uint64_t key = glyphKey(glyph);
    if (auto it = _advances.find(key); it != _advances.end())
        return it->second;
    Pos26_6 value = 0;
    if (FT_Load_Glyph(_face, glyph, kLoadFlags) == 0)
        value = _face->glyph->advance.x;
    // A glyph that fails to load is stored with advance 0 and is not tried again at this size.
    _advances.emplace(key, value);
    return value;
}

Pos26_6 FontFace::kerning(unsigned left, unsigned right) const
{
    if (!_hasKerning || left == 0 || right == 0)
        return 0;
    FT_Vector delta{0, 0};
    FT_Get_Kerning(_face, left, right, FT_KERNING_DEFAULT, &delta);
    return delta.x;
}

LineMetrics FontFace::lineMetrics() const
{
    const FT_Size_Metrics& m = _face->size->metrics;
    return {m.ascender, m.descender, m.height};
}

// The pointer stays valid while the face lives: entries are not erased, and an unordered_map does
// not move its elements when it grows.
const GlyphBitmap* FontFace::glyphBitmap(unsigned glyph)
{
    const uint64_t key = glyphKey(glyph);
    if (auto it = _bitmaps.find(key); it != _bitmaps.end())
        return &it->second;
    if (FT_Load_Glyph(_face, glyph, kLoadFlags | FT_LOAD_RENDER) != 0)
        return nullptr;
    const FT_GlyphSlot slot = _face->glyph;
    const FT_Bitmap& rendered = slot->bitmap;
    if (rendered.pixel_mode != FT_PIXEL_MODE_GRAY || rendered.pitch < 0)
        return nullptr;
    GlyphBitmap bitmap;
    bitmap.left = slot->bitmap_left;
    bitmap.top = slot->bitmap_top;
    bitmap.width = static_cast<int>(rendered.width);
    bitmap.rows = static_cast<int>(rendered.rows);
    // The glyph slot is overwritten by the next load, so the pixels are copied out. Rows go one by
    // one because pitch, the source's bytes per row, can exceed the width, while coverage is
    // packed.
    bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
    for (int y = 0; y < bitmap.rows; ++y)
        std::copy_n(rendered.buffer + static_cast<size_t>(y) * rendered.pitch, bitmap.width,
                    bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
    return &_bitmaps.emplace(key, std::move(bitmap)).first->second;
}

}  // namespace stage
