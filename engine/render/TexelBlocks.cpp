/*
 * Keeps a few block tables for a texture, looked up by area. A request finds its entry or makes
 * one, rebuilds it if the texture's generation has moved on, and returns a pointer into the
 * entry's bytes, which holds only until that entry is rebuilt or evicted.
 */
#include "render/TexelBlocks.h"

#include <algorithm>
#include <cstdint>

namespace stage {

TexelBlockTable TexelBlocks::Entry::table() const
{
    const int rowBytes = (area.width + 1) * kBytesPerBlock;
    // Skips the row and the column at -1: for an area 3 wide a row is 64 bytes and block (0, 0)
    // starts at byte 80.
    return {bytes.data() + rowBytes + kBytesPerBlock, rowBytes};
}

void TexelBlocks::build(const Surface& texture, Entry& entry)
{
    const TexelBox& a = entry.area;
    entry.bytes.resize(static_cast<size_t>(a.width + 1) * (a.height + 1) * kBytesPerBlock);
    uint8_t* out = entry.bytes.data();
    auto texel = [&](int x, int y) {
        return texture.row(a.y + std::clamp(y, 0, a.height - 1))[a.x + std::clamp(x, 0, a.width - 1)];
    };
    for (int y = -1; y < a.height; ++y)
        for (int x = -1; x < a.width; ++x) {
            const uint32_t four[4] = {texel(x, y), texel(x + 1, y), texel(x, y + 1), texel(x + 1, y + 1)};
            for (int channel = 0; channel < 4; ++channel)
                for (uint32_t t : four)
                    *out++ = static_cast<uint8_t>((t >> (8 * channel)) ^ 0x80);
        }
}

TexelBlockTable TexelBlocks::of(const Surface& texture, const TexelBox& area)
{
    // The span loop finds blocks with 16-bit arithmetic: a row of blocks must fit it.
    if (static_cast<int64_t>(area.width) * area.height > kMaxTexels || (area.width + 1) * kBytesPerBlock > INT16_MAX)
        return {};
    ++_clock;
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.area == area; });
    if (it == _entries.end()) {
        if (_entries.size() >= kMaxEntries)
            _entries.erase(std::min_element(_entries.begin(), _entries.end(),
                                            [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
        _entries.push_back({area, texture.generation(), {}, 0});
        it = _entries.end() - 1;
        build(texture, *it);
    } else if (it->generation != texture.generation()) {
        it->generation = texture.generation();
        build(texture, *it);
    }
    it->lastUse = _clock;
    return it->table();
}

}  // namespace stage
