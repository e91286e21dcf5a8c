/*
 * Keeps a texture, a rectangle of it in points and an offset, and turns them into one quad in
 * draw(). The init functions all pass through initWithTexture(), and later changes of picture
 * mostly go through setTextureRect(), which resets the rotation, offset and content size together.
 * Sprite frames add their offset after that step. The shared steps may store a name taken from the
 * texture, so functions given a file or frame name write _resourceName last.
 */
#include "scene/Sprite.h"

#include "core/Log.h"
#include "scene/Director.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

namespace stage {

namespace {

Rect wholeTexture(const Texture2D& texture) { return {Vec2{}, texture.getContentSize()}; }

TextureCache& textureCache() { return *Director::getInstance()->getTextureCache(); }

SpriteFrame* frameNamed(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame)
        STAGE_LOG_WARN("sprite: no sprite frame %s", name.c_str());
    return frame;
}

}  // namespace

Sprite::Sprite() { _anchorPoint = {0.5f, 0.5f}; }
Sprite::~Sprite() = default;

Sprite* Sprite::create() { return makeAutoreleasedWith<Sprite>([](Sprite& s) { return s.init(); }); }

Sprite* Sprite::create(const std::string& filename)
{
    return makeAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    return makeAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    // The null test has to come first, because wholeTexture() dereferences the texture.
    return texture ? createWithTexture(texture, wholeTexture(*texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture)
        return nullptr;
    return makeAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return makeAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return makeAutoreleasedWith<Sprite>([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

// With no texture and an empty rectangle draw() returns at once; giving it just a rectangle makes
// it a solid block of the sprite's colour.
bool Sprite::init() { return initWithTexture(nullptr, {}, false); }

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = textureCache().addImage(filename);
    if (!texture)
        return false;
    // The texture was needed here just for its size. The overload asks the cache for it again and
    // records the name.
    return initWithFile(filename, wholeTexture(*texture));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = textureCache().addImage(filename);
    if (!texture || !initWithTexture(texture, rect, false))
        return false;
    // Replaces the texture's path, which initWithTexture() has just stored, with the name as the
    // caller wrote it.
    _resourceName = filename;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init())
        return false;
    _texture = texture;
    _resourceName = texture ? texture->getFilePath() : std::string();
    // Passing the rectangle's own size as the untrimmed size means nothing counts as trimmed.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    // The empty rectangle is a placeholder: this call sets up the node, then setSpriteFrame()
    // fills in the rectangle, offset and name.
    if (!frame || !initWithTexture(frame->getTexture(), {}, false))
        return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = frameNamed(name);
    if (!frame || !initWithSpriteFrame(frame))
        return false;
    _resourceName = name;
    return true;
}

// --- the picture ---------------------------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture)
{
    if (texture == _texture)
        return;
    // Worked out before _texture changes, since it compares with the old texture. A sprite showing
    // all of a 100 × 50 texture grows to the whole of a 200 × 80 one, while one showing a 20 × 20
    // piece keeps that piece. After setTexture(nullptr) there is no old texture to compare with,
    // so a rectangle that is not empty is kept for the next texture.
    const bool showedWhole = _rect.size.empty() || (_texture && !_rectRotated && _rect == wholeTexture(*_texture));
    _texture = texture;
    _resourceName = texture ? texture->getFilePath() : std::string();
    if (texture && showedWhole)
        setTextureRect(wholeTexture(*texture));
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = textureCache().addImage(filename);
    if (!texture)
        return;
    // Assigned directly rather than through the other overload, which would keep a partial
    // rectangle and return early for the same texture.
    _texture = texture;
    setTextureRect(wholeTexture(*texture));
    _resourceName = filename;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rect = rect;
    _rectRotated = rotated;
    _offset = {};
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    showFrame(*frame);
    // A frame without a name of its own falls back to the path of its texture.
    _resourceName = frame->getResourceName().empty() ? frame->getTexture()->getFilePath() : frame->getResourceName();
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    if (SpriteFrame* frame = frameNamed(frameName)) {
        showFrame(*frame);
        _resourceName = frameName;
    }
}

void Sprite::showFrame(const SpriteFrame& frame)
{
    _texture = frame.getTexture();
    setTextureRect(frame.getRect(), frame.isRotated(), frame.getOriginalSize());
    // Has to follow setTextureRect(), which zeroes the offset.
    _offset = frame.getOffset();
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (!_texture)
        return nullptr;
    // Frames store their rectangle in pixels but offset and original size in points, so just the
    // rectangle is scaled. At 2 pixels per point a 50 × 20 rectangle becomes 100 × 40, and the
    // frame's getRect() divides it back.
    const float scale = _texture->getPixelsPerPoint();
    SpriteFrame* frame = SpriteFrame::createWithTexture(_texture, {_rect.origin * scale, _rect.size * scale},
                                                        _rectRotated, _offset, _contentSize);
    frame->setResourceName(_resourceName);
    return frame;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const
{
    // Rectangles are compared in points. Original size and name are not compared, so frames
    // differing only in those count as the same.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _offset;
}

// --- looks and drawing ---------------------------------------------------------------------------

void Sprite::setEffectProgram(EffectProgram* program)
{
    // Cloning happens only if the cache returns this very object under its name. Any other program
    // is used as it is, so sprites given the same one share its uniforms. Null removes the
    // program.
    if (program && ProgramCache::getInstance().getProgram(program->getName()) == program)
        program = program->clone();
    _program = program;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform)
{
    // Holds with or without a texture, so an empty rectangle never reaches the renderer.
    if (_rect.size.empty())
        return;
    // The trimmed piece sits in the untrimmed picture at its offset from the centre; flipping
    // mirrors the offset along with the picture.
    const Vec2 offset{_flippedX ? -_offset.x : _offset.x, _flippedY ? -_offset.y : _offset.y};
    // For a 100 × 80 content, a 60 × 40 piece and an offset of (5, -10), the margins halve to (20,
    // 20) and the corner is (25, 10); flipped in x it is (15, 10).
    const Vec2 corner = (Vec2(_contentSize) - Vec2(_rect.size)) * 0.5f + offset;
    const AffineTransform quadTransform = transform * AffineTransform::translation(corner.x, corner.y);
    // A solid rectangle takes the same place and blending, but the effect program is not passed
    // on.
    if (!_texture) {
        renderer.drawSolid(_rect.size, quadTransform, Color4B(_displayedColor, _displayedOpacity), _blend);
        return;
    }
    const float scale = _texture->getPixelsPerPoint();
    // A rotated piece lies on its side in the sheet, so the area read has its sides swapped while
    // quad.size stays upright. A 60 × 40 piece at 2 pixels per point reads 80 × 120 pixels.
    const Size sheetSize = _rectRotated ? Size(_rect.size.height, _rect.size.width) : _rect.size;
    QuadCommand quad;
    quad.texture = _texture->getSurface();
    quad.sourceRect = {_rect.origin * scale, sheetSize * scale};
    quad.sourceRotated = _rectRotated;
    quad.size = _rect.size;
    quad.transform = quadTransform;
    quad.flipX = _flippedX;
    quad.flipY = _flippedY;
    quad.color = _displayedColor;
    quad.opacity = _displayedOpacity;
    quad.blend = _blend;
    quad.sampling = _texture->getSampling();
    quad.program = _program;
    renderer.drawQuad(quad);
}

}  // namespace stage
