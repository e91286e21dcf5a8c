#pragma once
// Unpacks gzip or zlib streams, as particle files embed their textures gzip-compressed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace stage {

// The header (gzip or zlib) is recognised by content. Nothing for a damaged or truncated
// stream, or one that unpacks to more than `maxSize` bytes.
std::optional<std::vector<uint8_t>> inflateData(const uint8_t* data, size_t size, size_t maxSize);

// gzip's two magic bytes, or a zlib header (deflate, window size and check bits valid).
bool looksCompressed(const uint8_t* data, size_t size);

}  // namespace stage
