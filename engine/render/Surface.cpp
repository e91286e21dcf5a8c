/*
 * Creates pixel surfaces, fills them from images or a colour, and hands out the caches that hang
 * on them. Each surface carries a generation stamp, renewed when its pixels change, by which
 * caches such as the texel blocks tell that their copy is stale.
 */
#include "render/Renderer.h"

#include "core/Log.h"
#include "core/UniqueStamp.h"
#include "io/Image.h"
#include "render/PixelMath.h"
#include "render/TexelBlocks.h"
#include "render/TransformedCopies.h"
#include "render/VisibleTexels.h"

#include <pixman.h>

#include <algorithm>

namespace stage {

namespace {
constexpr int kMaxSide = 16384;
// The side limit alone would let through 16384 x 16384, about 268 million pixels.
constexpr int64_t kMaxPixels = 64LL * 1000 * 1000;
}  // namespace

Surface::Surface(int width, int height)
    : _width(width), _height(height), _stride(width * 4), _pixels(static_cast<size_t>(width) * height),
      _generation(nextUniqueStamp())
{
    // The pixman image uses the vector's memory directly, so that storage must not be reallocated
    // while the image exists.
    _image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, _pixels.data(), _stride);
}

Surface::~Surface()
{
    // Runs before the members are destroyed, so the surface drops its image reference while the
    // pixels still exist.
    if (_image)
        pixman_image_unref(_image);
}

Surface* Surface::create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<int64_t>(width) * height > kMaxPixels) {
        STAGE_LOG_WARN("surface of %d x %d refused", width, height);
        return nullptr;
    }
    auto* surface = new Surface(width, height);
    surface->autorelease();
    return surface;
}

Surface* Surface::createFromImage(const Image& image)
{
    Surface* surface = create(image.width(), image.height());
    if (!surface)
        return nullptr;
    const uint8_t* in = image.pixels().data();
    // Takes four bytes for each pixel in row order; the stamp from construction is still new, so
    // no touch is needed.
    for (uint32_t& out : surface->_pixels) {
        out = pixel::premultiply(in[0], in[1], in[2], in[3]);
        in += 4;
    }
    return surface;
}

void Surface::touch() { _generation = nextUniqueStamp(); }

void Surface::clear(Color4B color)
{
    std::fill(_pixels.begin(), _pixels.end(), pixel::premultiply(color));
    touch();
}

TransformedCopies& Surface::transformedCopies() const
{
    // Made on first request, so surfaces that never need this cache don't pay for it; the surface
    // owns it.
    if (!_copies)
        _copies = std::make_unique<TransformedCopies>();
    return *_copies;
}

VisibleTexels& Surface::visibleTexels() const
{
    if (!_visible)
        _visible = std::make_unique<VisibleTexels>();
    return *_visible;
}

TexelBlocks& Surface::texelBlocks() const
{
    if (!_blocks)
        _blocks = std::make_unique<TexelBlocks>();
    return *_blocks;
}

}  // namespace stage
