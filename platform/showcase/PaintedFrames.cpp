/*
 * Wraps a surface in a texture that knows its pixel scale, makes a frame covering the whole
 * picture, and files it in the shared sprite frame cache.
 */
#include "showcase/PaintedFrames.h"

#include "render/Renderer.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "scene/Texture2D.h"

namespace festoria::showcase {

void addPaintedFrame(const std::string& name, stage::Surface* picture, float scale)
{
    stage::Texture2D* texture = stage::Texture2D::createWithSurface(picture, scale);
    const stage::Rect pixels{0, 0, float(picture->width()), float(picture->height())};
    stage::SpriteFrameCache::getInstance()->addSpriteFrame(stage::SpriteFrame::createWithTexture(texture, pixels), name);
}

}  // namespace festoria::showcase
