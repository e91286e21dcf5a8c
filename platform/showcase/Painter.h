#pragma once
// Paints shapes into a surface with anti-aliased edges (one pixel of coverage ramp), blending
// over what is already there.

#include "core/Color.h"
#include "showcase/Shapes.h"

#include <functional>

namespace stage {
class Surface;
}

namespace festoria::showcase {

// Straight colour at a pixel position.
using Paint = std::function<stage::Color4B(stage::Vec2)>;

class Painter {
public:
    explicit Painter(stage::Surface& surface) : _surface(surface) {}

    void fill(const Shape& shape, stage::Color4B color);
    void fill(const Shape& shape, const Paint& paint);
    // The shape in `fill`, with an outline `width` pixels wide just inside its edge.
    void fillOutlined(const Shape& shape, stage::Color4B fill, stage::Color4B outline, float width);
    void fillOutlined(const Shape& shape, const Paint& fill, stage::Color4B outline, float width);

private:
    stage::Surface& _surface;
};

// `color` with its red, green and blue scaled towards black by `amount` (0..1).
stage::Color4B darker(stage::Color4B color, float amount);
// From a to b by t (0..1).
stage::Color4B mix(stage::Color4B a, stage::Color4B b, float t);
// A top-to-bottom gradient between two rows.
Paint verticalGradient(float top, stage::Color4B topColor, float bottom, stage::Color4B bottomColor);

}  // namespace festoria::showcase
