/*
 * Sets up plain, single-colour and gradient layers and passes their fills to the renderer. The
 * create calls that take colours allocate a layer, run an init that can fail, and return an
 * autoreleased pointer or null. Each init runs its base class's init first and then replaces what
 * that set, such as the size. A solid fill lives in the node's own colour and opacity, while a
 * gradient keeps two separate colours and treats the node's values as a tint when drawn.
 */
#include "scene/Layer.h"

#include "scene/Director.h"

#include <algorithm>
#include <cmath>

namespace stage {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init()
{
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

// --- LayerColor ----------------------------------------------------------------------------------

namespace {
template <class T, class Init>
T* makeLayer(Init&& init)
{
    auto* layer = new T();
    // The init callback must leave the layer's reference count alone: on failure the creation
    // reference is released here, on success the autorelease pool takes it over.
    if (!init(*layer)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
}  // namespace

LayerColor* LayerColor::create() { return makeAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color)
{
    return makeLayer<LayerColor>([&](LayerColor& l) { return l.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return makeLayer<LayerColor>([&](LayerColor& l) { return l.initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B::TRANSPARENT); }

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // The call is qualified because a virtual init() would come back through LayerColor::init to
    // this method and never end.
    if (!Layer::init())
        return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform)
{
    renderer.drawSolid(_contentSize, transform, Color4B(_displayedColor, _displayedOpacity), _blend);
}

// --- LayerGradient -------------------------------------------------------------------------------

LayerGradient* LayerGradient::create() { return makeAutoreleased<LayerGradient>(); }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end)
{
    return makeLayer<LayerGradient>([&](LayerGradient& l) { return l.initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    return makeLayer<LayerGradient>([&](LayerGradient& l) { return l.initWithColor(start, end, vector); });
}

bool LayerGradient::init() { return initWithColor(Color4B::BLACK, Color4B::BLACK); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    // White at full opacity is the neutral tint, so the gradient is drawn in its own colours until
    // someone sets the node's colour or opacity.
    if (!LayerColor::initWithColor(Color4B::WHITE))
        return false;
    _start = start;
    _end = end;
    _vector = vector;
    return true;
}

void LayerGradient::cornerColors(Color4B corners[4]) const
{
    // Each corner of the square [-1, 1]² takes the colour at its projection on the direction:
    // the corner furthest against the vector is the start, the one furthest along it the end.
    const Vec2 u = _vector.getNormalized();
    // A zero vector gives no direction to project on, so all four corners take the start colour.
    if (u == Vec2{}) {
        std::fill(corners, corners + 4, _start);
        return;
    }
    // Compressed, reach is the largest projection a corner can have, so t covers exactly 0 to 1.
    // For (0, -1) reach is 1: the top corners get t = 0 and the bottom ones t = 1. Uncompressed,
    // reach is about 1.414 and the same corners get about 0.15 and 0.85.
    const float reach = _compressed ? std::fabs(u.x) + std::fabs(u.y) : std::sqrt(2.0f);
    const Vec2 corner[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const Color4F start = Color4F::from(_start), end = Color4F::from(_end);
    for (int i = 0; i < 4; ++i) {
        const float t = (corner[i].dot(u) + reach) / (2 * reach);
        corners[i] = Color4F{start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t,
                             start.b + (end.b - start.b) * t, start.a + (end.a - start.a) * t}
                         .toColor4B();
    }
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& transform)
{
    Color4B corners[4];
    cornerColors(corners);
    // The products are computed as int, so they cannot overflow a byte, and the division rounds
    // down: 200 tinted by 128 gives 100.
    for (Color4B& c : corners)
        c = {static_cast<uint8_t>(c.r * _displayedColor.r / 255), static_cast<uint8_t>(c.g * _displayedColor.g / 255),
             static_cast<uint8_t>(c.b * _displayedColor.b / 255), static_cast<uint8_t>(c.a * _displayedOpacity / 255)};
    renderer.drawGradient(_contentSize, transform, corners);
}

}  // namespace stage
