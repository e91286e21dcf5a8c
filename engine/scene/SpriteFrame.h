#pragma once
// A piece of a texture that a sprite can show: a rectangle of texture pixels, perhaps stored
// turned 90° clockwise in a sheet, and trimmed of transparent borders (the offset and the original
// size put the trimmed piece back where it was in the untrimmed picture).

#include "core/Math.h"
#include "core/Ref.h"
#include "core/RefPtr.h"

#include <string>

namespace stage {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // `rect` in texture pixels, origin top left, the frame's upright size (a rotated frame covers
    // rect.height × rect.width pixels of the sheet). Null when the texture is missing.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // `offset` (points) moves the trimmed piece from the centre of the `originalSize` (points).
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    Rect getRect() const;  // in points of the texture
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

    // The picture's name for test scripts: the file it was made from, else the name the frame
    // cache first knew it by; empty for frames of a texture made in memory.
    const std::string& getResourceName() const { return _resourceName; }
    void setResourceName(const std::string& name) { _resourceName = name; }

    SpriteFrame() = default;  // use create()

private:
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    RefPtr<Texture2D> _texture;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _resourceName;
};

}  // namespace stage
