#pragma once
// Where a texture area can show. Outside the bounds found here every bilinear or nearest sample
// of the area is transparent, so OVER and ADD leave the destination as it was and those pixels
// need no sampling at all: the corners of round pictures and soft dots. The bounds (an octagon
// around the texels with alpha, widened by the reach of bilinear sampling) come from the texels
// once for each area and texture generation, the second time that generation is asked about, so
// pictures redrawn every frame never pay for it.

#include "render/QuadGeometry.h"
#include "render/Renderer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace stage {

struct TexelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TexelBox&) const = default;
};

struct VisiblePart {
    bool nothing = false;             // every sample is transparent
    std::array<HalfPlane, 8> cuts{};  // the bounds that cut into the source rectangle, in texture pixels
    int cutCount = 0;
};

class VisibleTexels {
public:
    // What of `sourceRect` (inside `area`) can show; no cuts while not known yet.
    const VisiblePart& of(const Surface& texture, const TexelBox& area, const Rect& sourceRect);

    static constexpr size_t kMaxEntries = 16;

private:
    struct Entry {
        TexelBox area;
        uint64_t generation = 0;
        bool measured = false;
        bool anything = false;             // some texel has alpha
        std::array<HalfPlane, 8> bounds{};  // around the texels with alpha
        Rect sourceRect;
        VisiblePart part;
        uint64_t lastUse = 0;
    };
    static void measure(const Surface& texture, Entry& entry);
    static void cut(Entry& entry, const Rect& sourceRect);
    std::vector<Entry> _entries;
    uint64_t _clock = 0;
};

}  // namespace stage
