/*
 * Copies a picture's alpha into floats, runs three rounds of a horizontal and a vertical box blur
 * over it and writes the result to a new A8 surface of the same size. Working in floats keeps
 * rounding from piling up over the six passes.
 */
#include "SoftShadow.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

namespace {

// One box pass along rows (step 1) or columns (step = width), in place, through a copy of each line.
void boxPass(std::vector<float>& values, int width, int height, int radius, bool alongRows)
{
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    std::vector<float> line(length);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return alongRows ? values[l * width + i] : values[i * width + l]; };
        // The sum below still subtracts values whose place in the picture has already been
        // overwritten, so it reads from this copy.
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        float sum = 0;
        // Outside the picture counts as transparent.
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = sum / (2 * radius + 1);
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0)
                sum -= line[out];
            if (in < length)
                sum += line[in];
        }
    }
}

}  // namespace

cairo_surface_t* blurredAlpha(cairo_surface_t* picture, double radius)
{
    // Cairo may hold pending drawing, which must reach the pixels before they are read directly.
    cairo_surface_flush(picture);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    std::vector<float> alpha(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Expects 32-bit ARGB pixels, where alpha is the top byte of the native word.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            alpha[y * width + x] = static_cast<float>(row[x] >> 24);
    }
    // A radius of 5 gives a box radius of 3, a window of 7 pixels. The minimum of 1 means even
    // radius 0 softens a little.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, width, height, box, true);
        boxPass(alpha, width, height, box, false);
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    unsigned char* out = cairo_image_surface_get_data(mask);
    const int outStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out[y * outStride + x] = static_cast<unsigned char>(std::lround(std::min(255.0f, alpha[y * width + x])));
    }
    // Tells cairo that the pixels were written behind its back.
    cairo_surface_mark_dirty(mask);
    return mask;
}

}  // namespace assetgen
