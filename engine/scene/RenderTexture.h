#pragma once
// An offscreen picture to draw nodes into: begin(), visit nodes, end(). Its design space is its
// own width × height in points with the origin at the bottom left, one pixel per point. Its rows
// are bottom-up like a GPU framebuffer's, so a plain sprite of its texture shows it upside down;
// its own sprite is flipped to show it upright, and reading back or saving gives an upright image.
// Visited, it draws that sprite centred on its position (then its children, as any node).

#include "core/RefPtr.h"
#include "scene/Node.h"

#include <string>

namespace stage {

class Image;
class RenderTarget;
class Sprite;

class RenderTexture : public Node {
public:
    // Null when the size is not positive or too big.
    static RenderTexture* create(int width, int height);
    virtual bool initWithWidthAndHeight(int width, int height);

    // Drawing goes into this texture until end(); node->visit() draws a node into it.
    void begin();
    // Colour components 0..1, straight alpha.
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    void end();

    // The pixels as drawn, upright.
    Image newImage() const;
    // A PNG into the writable folder. False, leaving no partial file, when it cannot be written.
    bool saveToFile(const std::string& fileName) const;

    // Shows the texture upright (flipped in y); shares its pixels, so it shows what was drawn.
    Sprite* getSprite() const { return _sprite; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    RenderTexture();  // use create()
    ~RenderTexture() override;

private:
    RefPtr<RenderTarget> _target;
    RefPtr<Sprite> _sprite;
};

}  // namespace stage
