/*
 * Builds the two kinds of render target, which differ in row order and so in the sign of the y
 * scale, and reads either back as an upright picture. The row order set at creation must agree
 * with the mapping, since reading back goes by that flag alone.
 */
#include "render/Renderer.h"

#include "render/PixelMath.h"

namespace stage {

RenderTarget* RenderTarget::createScreen(int pixelWidth, int pixelHeight, Size designSize)
{
    Surface* surface = Surface::create(pixelWidth, pixelHeight);
    if (!surface || designSize.empty())
        return nullptr;
    auto* target = new RenderTarget();
    target->_surface = surface;
    target->_designSize = designSize;
    // y up in design points, rows top-down in the frame.
    float sx = pixelWidth / designSize.width, sy = pixelHeight / designSize.height;
    // For 320 points shown on 640 rows sy is 2, so y = 0 maps to 640, the bottom edge, and y = 320
    // to 0, the top.
    target->_designToPixels = {sx, 0, 0, -sy, 0, static_cast<float>(pixelHeight)};
    target->autorelease();
    return target;
}

RenderTarget* RenderTarget::createOffscreen(int pixelWidth, int pixelHeight, float pointsToPixels)
{
    Surface* surface = Surface::create(pixelWidth, pixelHeight);
    if (!surface || pointsToPixels <= 0)
        return nullptr;
    auto* target = new RenderTarget();
    target->_surface = surface;
    target->_bottomUp = true;
    target->_designSize = {pixelWidth / pointsToPixels, pixelHeight / pointsToPixels};
    // y up in design points and rows counted from the bottom: no flip.
    target->_designToPixels = AffineTransform::scaling(pointsToPixels, pointsToPixels);
    target->autorelease();
    return target;
}

std::vector<uint8_t> RenderTarget::readPixelsUpright() const
{
    const Surface& s = *_surface;
    std::vector<uint8_t> out(static_cast<size_t>(s.width()) * s.height() * 4);
    uint8_t* dst = out.data();
    for (int y = 0; y < s.height(); ++y) {
        // In a bottom-up surface of 4 rows, output row 0 comes from row 3.
        const uint32_t* row = s.row(_bottomUp ? s.height() - 1 - y : y);
        for (int x = 0; x < s.width(); ++x, dst += 4)
            pixel::unpremultiply(row[x], dst);
    }
    return out;
}

}  // namespace stage
