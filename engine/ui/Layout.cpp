/*
 * Puts an optional colour layer and picture behind a panel's children and can clip the whole panel
 * to its rectangle. The colour setters store their value and call updateBackgroundColor, which
 * pushes all stored values to the layer if there is one, so they may be called in any order and
 * before a colour type is chosen. onSizeChanged refits both background nodes. visit wraps the base
 * drawing in beginClip and endClip.
 */
#include "ui/Layout.h"

#include "render/Renderer.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "ui/WidgetPicture.h"

namespace stage::ui {

namespace {
constexpr int kBackgroundColorZ = -1000;  // under everything the layout holds
constexpr int kBackgroundImageZ = -999;
}  // namespace

Layout* Layout::create() { return makeAutoreleased<Layout>(); }

bool Layout::init()
{
    if (!Widget::init())
        return false;
    setAnchorPoint({0, 0});
    return true;
}

// --- background ----------------------------------------------------------------------------------

void Layout::setBackGroundColorType(BackGroundColorType type)
{
    if (type == _colorType)
        return;
    _colorType = type;
    // Solid and gradient use different layer classes, so a change of type needs a new node. The
    // qualified call goes past any removeChild of a subclass, and the pointer is cleared because
    // the layer may be gone after removal.
    if (_colorLayer) {
        Node::removeChild(_colorLayer);
        _colorLayer = nullptr;
    }
    if (type == BackGroundColorType::SOLID)
        _colorLayer = LayerColor::create();
    else if (type == BackGroundColorType::GRADIENT)
        _colorLayer = LayerGradient::create();
    if (_colorLayer)
        addProtectedChild(_colorLayer, kBackgroundColorZ);
    // A new layer knows nothing of the stored colours, opacity, vector and size until this call.
    updateBackgroundColor();
}

void Layout::setBackGroundColor(const Color3B& color)
{
    _color = color;
    updateBackgroundColor();
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end)
{
    _startColor = start;
    _endColor = end;
    updateBackgroundColor();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity)
{
    _colorOpacity = opacity;
    updateBackgroundColor();
}

void Layout::setBackGroundColorVector(const Vec2& vector)
{
    _colorVector = vector;
    updateBackgroundColor();
}

void Layout::updateBackgroundColor()
{
    if (!_colorLayer)
        return;
    _colorLayer->setPosition(0, 0);
    _colorLayer->setContentSize(_contentSize);
    // A gradient layer is also a LayerColor, so the cast decides which set of colours applies.
    // Both gradient ends share one opacity.
    if (auto* gradient = dynamic_cast<LayerGradient*>(_colorLayer)) {
        gradient->setStartColor(_startColor);
        gradient->setEndColor(_endColor);
        gradient->setStartOpacity(_colorOpacity);
        gradient->setEndOpacity(_colorOpacity);
        gradient->setVector(_colorVector);
    } else {
        _colorLayer->setColor(_color);
        _colorLayer->setOpacity(_colorOpacity);
    }
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type)
{
    // A first sprite becomes a child only once its picture has loaded, so _backgroundImage is
    // never left pointing at a sprite outside the tree. A later load reuses the sprite and must
    // not add it again.
    const bool fresh = !_backgroundImage;
    if (fresh)
        _backgroundImage = Sprite::create();
    if (!loadPicture(*_backgroundImage, name, type)) {
        if (fresh)
            _backgroundImage = nullptr;  // never added: the pool frees it
        return;
    }
    if (fresh)
        addProtectedChild(_backgroundImage, kBackgroundImageZ);
    fitRenderer(*_backgroundImage, _contentSize, true);
}

void Layout::removeBackGroundImage()
{
    if (!_backgroundImage)
        return;
    Node::removeChild(_backgroundImage);
    _backgroundImage = nullptr;
}

void Layout::onSizeChanged()
{
    updateBackgroundColor();
    if (_backgroundImage)
        fitRenderer(*_backgroundImage, _contentSize, true);
}

void Layout::addProtectedChild(Node* child, int localZOrder)
{
    if (child)
        Node::addChild(child, localZOrder, child->getName());
}

// --- clipping ------------------------------------------------------------------------------------

bool Layout::beginClip(Renderer& renderer, const AffineTransform& transform) const
{
    if (!_clippingEnabled)
        return false;
    renderer.beginClipStencil();
    // The rectangle drawn between the two begin calls is the clip shape; what is drawn after them
    // is the content.
    renderer.drawSolid(_contentSize, transform, Color4B::WHITE);
    renderer.beginClipContent(1.0f, false);
    return true;
}

void Layout::endClip(Renderer& renderer) const { renderer.endClip(); }

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (!_visible)
        return;
    // The clip rectangle is in the layout's own space and needs the combined transform, while
    // Widget::visit takes the parent's. The background nodes are children, so they are clipped as
    // well.
    const bool clipped = beginClip(renderer, parentTransform * getNodeToParentTransform());
    Widget::visit(renderer, parentTransform);
    // endClip must run only if beginClip returned true, or the brackets would not match.
    if (clipped)
        endClip(renderer);
}

}  // namespace stage::ui
