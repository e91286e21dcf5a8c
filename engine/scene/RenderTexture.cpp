/*
 * Pairs an offscreen target with a sprite made from the target's own surface, so nothing has to be
 * copied to show what was drawn. begin() pushes the target on the renderer's stack and end() pops
 * it, so each begin() needs its end() and nested targets must close in reverse order. clear() and
 * newImage() go to the target directly and work outside such a pair too.
 */
#include "scene/RenderTexture.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"

namespace stage {

RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* texture = new RenderTexture();
    if (!texture->initWithWidthAndHeight(width, height)) {
        // Gives up the reference that came with new; on success autorelease() takes it over
        // instead.
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height)
{
    if (!Node::init())
        return false;
    _target = RenderTarget::createOffscreen(width, height);
    if (!_target)
        return false;
    _sprite = Sprite::createWithTexture(Texture2D::createWithSurface(_target->surface()));
    _sprite->setFlippedY(true);
    return true;
}

void RenderTexture::begin() { Director::getInstance()->getRenderer()->pushTarget(_target); }

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) { _target->surface()->clear(Color4F{r, g, b, a}.toColor4B()); }

void RenderTexture::end()
{
    Renderer& renderer = *Director::getInstance()->getRenderer();
    // Popping is allowed only while this target is on top; an unmatched or out-of-order end()
    // would otherwise remove another target.
    if (renderer.currentTarget() != _target) {
        STAGE_LOG_WARN("render texture: end() without begin()");
        return;
    }
    renderer.popTarget();
}

Image RenderTexture::newImage() const
{
    const Surface& surface = *_target->surface();
    return Image(surface.width(), surface.height(), _target->readPixelsUpright());
}

bool RenderTexture::saveToFile(const std::string& fileName) const
{
    // The name is appended as it stands, with no separator added here.
    return newImage().savePng(FileUtils::getInstance().getWritablePath() + fileName);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& transform)
{
    // Drawing a texture into itself would read pixels while writing them.
    if (renderer.currentTarget() != _target)
        _sprite->visit(renderer, transform);
}

}  // namespace stage
