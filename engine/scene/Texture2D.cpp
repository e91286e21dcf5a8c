/*
 * Wraps a surface as an autoreleased texture and converts its pixel size to points, so 200 pixels
 * at 2 pixels per point measure 100.
 */
#include "scene/Texture2D.h"

#include "io/Image.h"

namespace stage {

Texture2D* Texture2D::createWithSurface(Surface* surface, float pixelsPerPoint)
{
    // Also refuses a NaN scale. createWithImage relies on the null check when its surface could
    // not be made.
    if (!surface || !(pixelsPerPoint > 0))
        return nullptr;
    auto* texture = new Texture2D(surface, pixelsPerPoint);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImage(const Image& image, float pixelsPerPoint)
{
    if (image.empty())
        return nullptr;
    return createWithSurface(Surface::createFromImage(image), pixelsPerPoint);
}

Size Texture2D::getContentSizeInPixels() const
{
    return {static_cast<float>(_surface->width()), static_cast<float>(_surface->height())};
}

Size Texture2D::getContentSize() const { return getContentSizeInPixels() / _pixelsPerPoint; }

}  // namespace stage
