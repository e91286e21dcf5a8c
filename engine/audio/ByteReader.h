#pragma once
// Bounds-checked byte access for the audio header parsers, which read untrusted files: callers
// ask `has` before every read, so a truncated or garbage file ends the parse instead of reading
// past the buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace stage::audio_detail {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    size_t size() const { return _bytes.size(); }
    bool has(size_t offset, size_t count) const { return offset <= _bytes.size() && count <= _bytes.size() - offset; }
    bool matches(size_t offset, std::string_view tag) const
    {
        if (!has(offset, tag.size()))
            return false;
        for (size_t i = 0; i < tag.size(); ++i) {
            if (_bytes[offset + i] != static_cast<uint8_t>(tag[i]))
                return false;
        }
        return true;
    }
    // The reads below expect `has(offset, width)`.
    uint8_t u8(size_t offset) const { return _bytes[offset]; }
    uint16_t le16(size_t offset) const { return static_cast<uint16_t>(_bytes[offset] | _bytes[offset + 1] << 8); }
    uint32_t le32(size_t offset) const { return le16(offset) | static_cast<uint32_t>(le16(offset + 2)) << 16; }
    uint64_t le64(size_t offset) const { return le32(offset) | static_cast<uint64_t>(le32(offset + 4)) << 32; }
    uint32_t be32(size_t offset) const
    {
        return static_cast<uint32_t>(_bytes[offset]) << 24 | static_cast<uint32_t>(_bytes[offset + 1]) << 16 |
               static_cast<uint32_t>(_bytes[offset + 2]) << 8 | _bytes[offset + 3];
    }

private:
    std::span<const uint8_t> _bytes;
};

}  // namespace stage::audio_detail
