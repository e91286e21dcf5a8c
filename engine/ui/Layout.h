#pragma once
// The panel: a widget of a fixed size that holds other nodes, with an optional background colour
// (solid or gradient) and picture, and optional clipping of its content to its rectangle.
// Anchored at its lower-left corner; takes no touches unless switched on.
//
// Subclasses that draw part of themselves outside the clip write their own visit() with the
// clipping brackets beginClip / endClip.

#include "core/Color.h"
#include "ui/Widget.h"

#include <string>

namespace stage {
class LayerColor;
class Renderer;
class Sprite;
}  // namespace stage

namespace stage::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    bool init() override;

    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    // The solid colour, or the gradient's start and end colours.
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _startColor; }
    const Color3B& getBackGroundEndColor() const { return _endColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    // The gradient runs along this vector; (0, -1), top to bottom, by default.
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _colorVector; }

    // Stretched to the layout's size. A missing picture leaves the old one.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    Sprite* getBackGroundImageRenderer() const { return _backgroundImage; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    Layout() = default;  // use create()

protected:
    // `transform` maps the layout's space to the target. False (and no clip begun) when clipping is off.
    bool beginClip(Renderer& renderer, const AffineTransform& transform) const;
    void endClip(Renderer& renderer) const;
    // Adds one of the layout's own nodes (background, content container), whatever addChild does in
    // a subclass.
    void addProtectedChild(Node* child, int localZOrder);
    void onSizeChanged() override;

private:
    void updateBackgroundColor();

    bool _clippingEnabled = false;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = {150, 200, 255};
    Color3B _startColor = Color3B::WHITE, _endColor = {150, 200, 255};
    uint8_t _colorOpacity = 255;
    Vec2 _colorVector{0, -1};
    LayerColor* _colorLayer = nullptr;  // a child while a colour type is set
    Sprite* _backgroundImage = nullptr;  // a child while a picture is set
};

}  // namespace stage::ui
