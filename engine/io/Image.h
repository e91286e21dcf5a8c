#pragma once
// Decoded pictures: straight (not premultiplied) RGBA8, rows top-down.
// Decoding refuses truncated or malformed files and anything over the pixel budget.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stage {

class Image {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64LL * 1000 * 1000;

    Image() = default;
    Image(int width, int height);  // transparent black
    Image(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    std::vector<uint8_t>& pixels() { return _pixels; }
    const uint8_t* pixelAt(int x, int y) const { return _pixels.data() + (static_cast<size_t>(y) * _width + x) * 4; }

    // PNG or JPEG, recognised by content. On failure returns nothing and, if given, says why.
    static std::optional<Image> decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    // Reads and decodes a file by full path (or asset name, through FileUtils); a refused or
    // missing file logs one line naming it.
    static std::optional<Image> load(const std::string& fullPath);

    std::vector<uint8_t> encodePng() const;  // with alpha; empty on failure
    // Writes a PNG atomically (temporary file, sync, rename).
    bool savePng(const std::string& fullPath) const;

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace stage
