/*
 * Builds sprite frames from a file or a texture. The factories all end in the longest
 * createWithTexture(), whose init() refuses a null texture, so a frame they return has one. The
 * rectangle is kept in pixels, while offset and original size are in points.
 */
#include "scene/SpriteFrame.h"

#include "scene/Director.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

namespace stage {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture)
        return nullptr;
    // An untrimmed frame's original size is its rectangle in points: 64 × 32 pixels at 2 pixels
    // per point give 32 × 16.
    return create(filename, rect, false, {}, rect.size / texture->getPixelsPerPoint());
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    // A failed load needs no test of its own here, as init() turns the null texture into a null
    // frame.
    SpriteFrame* frame = createWithTexture(Director::getInstance()->getTextureCache()->addImage(filename), rect,
                                           rotated, offset, originalSize);
    if (frame)
        frame->_resourceName = filename;
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture)
        return nullptr;
    // No name is set on this path, so a sprite showing the frame uses the texture's path.
    return createWithTexture(texture, rect, false, {}, rect.size / texture->getPixelsPerPoint());
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    auto* frame = new SpriteFrame();
    if (!frame->init(texture, rect, rotated, offset, originalSize)) {
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize)
{
    if (!texture)
        return false;
    _texture = texture;
    _rectInPixels = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

Rect SpriteFrame::getRect() const
{
    const float scale = _texture->getPixelsPerPoint();
    // Sprites work in points, so origin and size are both divided; the size stays upright for
    // rotated frames too.
    return {_rectInPixels.origin / scale, _rectInPixels.size / scale};
}

}  // namespace stage
