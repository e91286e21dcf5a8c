#pragma once
// The decoders and the encoder behind Image (internal to the io module).

#include "io/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stage::codec {

bool looksLikePng(const uint8_t* data, size_t size);
bool looksLikeJpeg(const uint8_t* data, size_t size);

// Both decoders check the header's dimensions against the pixel budget before allocating.
std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string& error);
std::optional<Image> decodeJpeg(const uint8_t* data, size_t size, std::string& error);

std::vector<uint8_t> encodePng(const Image& image);

// False, with a reason, when a picture of that size would exceed Image::kMaxSide or kMaxPixels.
bool withinPixelBudget(uint64_t width, uint64_t height, std::string& error);

}  // namespace stage::codec
