#pragma once
// A node showing a picture: a texture, or a rectangle of one, or a sprite frame. Its content size
// is the picture's untrimmed size; its colour and displayed opacity tint the texels.

#include "core/RefPtr.h"
#include "render/Renderer.h"
#include "scene/Node.h"

#include <string>

namespace stage {

class EffectProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // Every create function returns null when the picture is missing (files and frame names
    // missing get a log line).
    static Sprite* create();  // shows nothing until given a texture or a rectangle
    static Sprite* create(const std::string& filename);
    // `rect` in points of the texture, origin top left.
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // --- the picture ---------------------------------------------------------------------------
    // A texture of another size takes over the whole rectangle when the sprite showed the whole
    // old texture (or nothing); otherwise the rectangle stays. Null leaves a plain rectangle in
    // the sprite's colour.
    virtual void setTexture(Texture2D* texture);
    // The whole picture of a file; a missing file leaves the sprite as it was.
    virtual void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }

    // In points of the texture, origin top left; the content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    // A trimmed or rotated piece: the content size becomes `untrimmedSize`.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // The trimmed piece's offset from the centre of the content, in points.
    const Vec2& getOffsetPosition() const { return _offset; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // A missing frame name leaves the sprite as it was.
    virtual void setSpriteFrame(const std::string& frameName);
    // A new frame describing what the sprite shows; null when it shows no texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // The picture's name exactly as the game gave it (file name or frame name); for a texture or
    // frame object, the file it came from. Test scripts find sprites by it.
    const std::string& getResourceName() const { return _resourceName; }

    // --- looks ----------------------------------------------------------------------------------
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // A program taken from the ProgramCache is cloned, so that this sprite's uniforms are its own.
    void setEffectProgram(EffectProgram* program);
    EffectProgram* getEffectProgram() const { return _program; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    Sprite();  // use create()
    ~Sprite() override;

private:
    void showFrame(const SpriteFrame& frame);

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offset;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    RefPtr<EffectProgram> _program;
    std::string _resourceName;
};

}  // namespace stage
