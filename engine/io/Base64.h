#pragma once
// Base64 (the standard alphabet with '=' padding), as property lists and layouts embed binary data.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

std::string base64Encode(const uint8_t* data, size_t size);
inline std::string base64Encode(const std::vector<uint8_t>& data) { return base64Encode(data.data(), data.size()); }

// Whitespace anywhere is skipped (property lists wrap their data), and the padding may be left out.
// Nothing for any other character outside the alphabet or for a dangling single character.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace stage
