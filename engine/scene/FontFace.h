#pragma once
// TrueType faces through FreeType, shared by every label: one FreeType library for the process and
// one face per font file. A face has one current size, set per use: set it before asking for
// metrics or glyphs. Main thread only (labels lay out and draw there).

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;

namespace stage {

// FreeType's fixed point for pixel metrics: 1/64 pixel.
using Pos26_6 = long;
inline int roundToPixels(Pos26_6 v) { return static_cast<int>((v + 32) >> 6); }  // arithmetic shift floors
inline Pos26_6 toPos26_6(float pixels) { return static_cast<Pos26_6>(std::lround(pixels * 64.0f)); }

// A rendered glyph's coverage (0-255, rows of `width` bytes), placed relative to the pen on the baseline.
struct GlyphBitmap {
    int left = 0, top = 0;  // from the pen to the bitmap's top-left corner; top is up from the baseline
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

struct LineMetrics {
    Pos26_6 ascender = 0;   // above the baseline
    Pos26_6 descender = 0;  // below the baseline, negative
    Pos26_6 height = 0;     // baseline to baseline
};

class FontFace {
public:
    // The face of the font file at `fullPath`, loaded on first use and kept for the process.
    // Null when the file is missing or no font (not remembered: the file may appear later).
    static FontFace* get(const std::string& fullPath);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    const std::string& path() const { return _path; }
    void setPixelSize(float pixels);
    float pixelSize() const { return _pixelSize; }

    // 0, the face's "missing glyph", for code points it lacks.
    unsigned glyphIndex(char32_t codepoint) const;
    // The pen's advance after the glyph, at the current size.
    Pos26_6 advance(unsigned glyph);
    // The adjustment between two glyphs; 0 when the face has no kerning.
    Pos26_6 kerning(unsigned left, unsigned right) const;
    LineMetrics lineMetrics() const;
    // Grey anti-aliased coverage at the current size, kept for later use; null when FreeType
    // cannot render the glyph.
    const GlyphBitmap* glyphBitmap(unsigned glyph);

private:
    FontFace(FT_Face face, std::string path);

    FT_Face _face;
    std::string _path;
    float _pixelSize = 0;
    Pos26_6 _sizeKey = 0;
    bool _hasKerning = false;
    std::unordered_map<Pos26_6, FT_Size> _sizes;  // owned by the face
    // By size and glyph: layout asks for every letter and loading a glyph is slow; rendering one is
    // slower still, and labels that change (counters) draw the same few glyphs again and again.
    uint64_t glyphKey(unsigned glyph) const;
    std::unordered_map<uint64_t, Pos26_6> _advances;
    std::unordered_map<uint64_t, GlyphBitmap> _bitmaps;
};

}  // namespace stage
