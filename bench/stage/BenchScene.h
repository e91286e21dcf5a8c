#pragma once
// The benchmark's busy frame: textures at one texel per design point (as the game's art is),
// a background, 60 sprites (half turned and scaled), a clipping node holding 10 of them, a
// translucent overlay and a label-sized sprite.

#include "core/Ref.h"
#include "render/Renderer.h"

#include <cairo.h>

#include <vector>

namespace bench {

constexpr int kFrameWidth = 1080, kFrameHeight = 1920;
constexpr float kDesignWidth = 640, kDesignHeight = 1137.78f;  // 1.6875 pixels per point

class Scene {
public:
    static Scene build();

    // Draws the frame; frame 0 is the resting scene, later frames move the sprites slightly.
    void draw(stage::Renderer& renderer, stage::RenderTarget& target, int frame) const;
    // The resting frame through cairo, with the same transforms, opacities and bilinear filter.
    void drawWithCairo(cairo_surface_t* frameSurface) const;
    // Target pixels the frame's quads cover, stencil included.
    double coveredPixels(const stage::RenderTarget& target) const;

private:
    struct Item {
        stage::QuadCommand quad;
        bool moves = true, turned = false;
    };
    stage::QuadCommand placed(const Item& item, int frame) const;

    std::vector<stage::RefPtr<stage::Surface>> _textures;
    std::vector<Item> _below, _clipped, _above;  // drawn in this order around the clip
    Item _stencil;
    float _clipThreshold = 0.05f;
};

}  // namespace bench
