#pragma once
// Shows the game's frame in the window: uploads the screen target to a streaming texture
// (ARGB8888 is the screen's premultiplied ARGB32 on an opaque frame) and draws it letterboxed
// on black.

#include "desktop/Letterbox.h"
#include "desktop/SdlHandles.h"

namespace stage {
class RenderTarget;
}

namespace festoria {

class FramePresenter {
public:
    explicit FramePresenter(SDL_Renderer* renderer) : _renderer(renderer) {}

    PixelSize drawableSize() const;
    // Black bars only when `frame` is null (before the first frame).
    void present(const stage::RenderTarget* frame);

private:
    bool uploadFrame(const stage::RenderTarget& frame);

    SDL_Renderer* _renderer;
    TextureHandle _texture;
    PixelSize _textureSize;
};

}  // namespace festoria
