#pragma once
// Layers: a node the size of the visible design area (placed by its lower-left corner, turning
// and scaling about its centre), a layer filled with one colour, and one filled with a gradient.

#include "render/Renderer.h"
#include "scene/Node.h"

namespace stage {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// Filled with its colour and opacity (the node's own, so tints and fades apply).
class LayerColor : public Layer {
public:
    static LayerColor* create();  // transparent, the visible size
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize({width, _contentSize.height}); }
    void changeHeight(float height) { setContentSize({_contentSize.width, height}); }
    void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

// From the start colour to the end colour along a vector (default (0, -1): start at the top).
// With compressed interpolation (the default) the corners reach the full start and end colours
// whatever the direction. The node's colour and opacity tint the result; drawn with normal
// blending whatever the blend function says.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);
    bool init() override;
    using LayerColor::initWithColor;
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector = {0, -1});

    void setStartColor(const Color3B& color) { _start = Color4B(color, _start.a); }
    Color3B getStartColor() const { return {_start.r, _start.g, _start.b}; }
    void setEndColor(const Color3B& color) { _end = Color4B(color, _end.a); }
    Color3B getEndColor() const { return {_end.r, _end.g, _end.b}; }
    void setStartOpacity(uint8_t opacity) { _start.a = opacity; }
    uint8_t getStartOpacity() const { return _start.a; }
    void setEndOpacity(uint8_t opacity) { _end.a = opacity; }
    uint8_t getEndOpacity() const { return _end.a; }
    void setVector(const Vec2& vector) { _vector = vector; }
    const Vec2& getVector() const { return _vector; }
    void setCompressedInterpolation(bool compressed) { _compressed = compressed; }
    bool isCompressedInterpolation() const { return _compressed; }

    // Bottom-left, bottom-right, top-left, top-right, straight colours, before the node's tint.
    void cornerColors(Color4B corners[4]) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    Color4B _start = Color4B::BLACK, _end = Color4B::BLACK;
    Vec2 _vector{0, -1};
    bool _compressed = true;
};

}  // namespace stage
