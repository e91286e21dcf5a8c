#pragma once
// A small texture area's texels laid out as the span loop samples them: block (x, y) holds the
// texels (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1), clamped to the area's edges, side by
// side for each channel and made signed. One 16-byte load then fetches a bilinear sample's four
// texels, with no clamping left to do for pairs that reach past an edge. Blocks run from -1 to
// the last texel both ways, so every clamped position has one. Made once for each area and
// texture generation; only for areas small enough that four times their bytes stay in the caches
// (the pictures of particles).

#include "render/Renderer.h"
#include "render/VisibleTexels.h"

#include <cstdint>
#include <vector>

namespace stage {

struct TexelBlockTable {
    const uint8_t* origin = nullptr;  // block (0, 0); blocks of x or y -1 lie before it
    int rowBytes = 0;                 // from one row of blocks to the next
};

class TexelBlocks {
public:
    static constexpr int kBytesPerBlock = 16;
    static constexpr int kMaxTexels = 128 * 128;
    static constexpr size_t kMaxEntries = 4;

    // The blocks of `area` of `texture`; none (null origin) when the area is too large.
    TexelBlockTable of(const Surface& texture, const TexelBox& area);

private:
    struct Entry {
        TexelBox area;
        uint64_t generation = 0;
        std::vector<uint8_t> bytes;
        uint64_t lastUse = 0;
        TexelBlockTable table() const;
    };
    static void build(const Surface& texture, Entry& entry);
    std::vector<Entry> _entries;
    uint64_t _clock = 0;
};

}  // namespace stage
