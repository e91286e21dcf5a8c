/*
 * Copies the game's finished frame into a streaming texture, then draws that texture scaled and
 * centred on black. The texture is kept between frames and made anew only when the frame's size
 * changes, so after a successful upload _textureSize is also the size of the frame to fit.
 */
#include "desktop/FramePresenter.h"

#include "core/Log.h"
#include "render/Renderer.h"

namespace festoria {

PixelSize FramePresenter::drawableSize() const
{
    PixelSize size;
    SDL_GetRendererOutputSize(_renderer, &size.width, &size.height);
    return size;
}

bool FramePresenter::uploadFrame(const stage::RenderTarget& frame)
{
    const stage::Surface& surface = *frame.surface();
    const PixelSize size{surface.width(), surface.height()};
    if (!_texture || size != _textureSize) {
        _texture.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.width,
                                         size.height));
        _textureSize = size;
        // _textureSize already holds the new size here, but the empty handle makes the next frame
        // try again.
        if (!_texture) {
            STAGE_LOG_ERROR("no texture for a frame of %d x %d: %s", size.width, size.height, SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(_texture.get(), SDL_BLENDMODE_NONE);
    }
    return SDL_UpdateTexture(_texture.get(), nullptr, surface.data(), surface.stride()) == 0;
}

void FramePresenter::present(const stage::RenderTarget* frame)
{
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    // When the upload fails, the cleared window is still presented.
    if (frame && uploadFrame(*frame)) {
        const Letterbox box = Letterbox::fit(_textureSize, drawableSize());
        const SDL_Rect destination{box.x, box.y, box.width, box.height};
        SDL_RenderCopy(_renderer, _texture.get(), nullptr, &destination);
    }
    SDL_RenderPresent(_renderer);
}

}  // namespace festoria
