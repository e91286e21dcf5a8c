/*
 * Holds decoded pictures as four bytes per pixel and moves them between that form and files.
 * Loading fetches the whole file through FileUtils, then picks a codec by the leading bytes, so
 * the file's extension plays no part; saving encodes to PNG in memory and hands the bytes back to
 * FileUtils. The size limit defined here is shared by both decoders.
 */
#include "io/Image.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "io/ImageCodecs.h"

#include <algorithm>

namespace stage {

namespace codec {

bool withinPixelBudget(uint64_t width, uint64_t height, std::string& error)
{
    if (width == 0 || height == 0) {
        error = "picture has no pixels";
        return false;
    }
    // The side tests short-circuit ahead of the product, so it cannot overflow: two sides of at
    // most 16384 give at most 268435456. A 10000x7000 picture passes them but is refused for its
    // 70000000 pixels.
    if (width > Image::kMaxSide || height > Image::kMaxSide ||
        width * height > static_cast<uint64_t>(Image::kMaxPixels)) {
        error = "picture too large: " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return true;
}

}  // namespace codec

Image::Image(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _pixels(static_cast<size_t>(_width) * _height * 4, 0)
{
}

// A buffer of the wrong length is cut or padded with zeros: a 2x2 picture given 10 bytes ends up
// with 16.
Image::Image(int width, int height, std::vector<uint8_t> rgba)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _pixels(std::move(rgba))
{
    // Keeps pixelAt() inside the buffer whatever the caller handed in.
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 0);
}

std::optional<Image> Image::decode(const uint8_t* data, size_t size, std::string* error)
{
    std::string reason;
    std::optional<Image> image;
    if (!data || size == 0)
        reason = "no data";
    else if (codec::looksLikePng(data, size))
        image = codec::decodePng(data, size, reason);
    else if (codec::looksLikeJpeg(data, size))
        image = codec::decodeJpeg(data, size, reason);
    else
        reason = "neither a PNG nor a JPEG file";
    if (!image && error)
        *error = reason;
    return image;
}

std::optional<Image> Image::load(const std::string& fullPath)
{
    auto data = FileUtils::getInstance().getDataFromFile(fullPath);
    if (!data) {
        STAGE_LOG_WARN("cannot read picture %s", fullPath.c_str());
        return std::nullopt;
    }
    std::string reason;
    auto image = decode(data->data(), data->size(), &reason);
    if (!image)
        STAGE_LOG_WARN("refused picture %s: %s", fullPath.c_str(), reason.c_str());
    return image;
}

std::vector<uint8_t> Image::encodePng() const { return empty() ? std::vector<uint8_t>() : codec::encodePng(*this); }

bool Image::savePng(const std::string& fullPath) const
{
    // An empty result means there was nothing to encode or the encoder failed; either way no file
    // is written.
    auto png = encodePng();
    return !png.empty() && FileUtils::getInstance().writeDataToFile(png, fullPath);
}

}  // namespace stage
