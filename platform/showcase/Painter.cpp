/*
 * Fills a shape by asking its distance function about each pixel near it and turning that distance
 * into coverage, which weights the blend over the surface. Positions, widths and gradient rows are
 * all in surface pixels here, with y growing downwards. Colours come in straight and are stored
 * premultiplied.
 */
#include "showcase/Painter.h"

#include "render/PixelMath.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace festoria::showcase {

using stage::Color4B;
using stage::Vec2;

namespace {

// Source-over of a straight colour at `coverage` onto a premultiplied pixel.
uint32_t blendOver(uint32_t destination, Color4B color, float coverage)
{
    const float alpha = color.a / 255.0f * coverage;
    const float keep = 1.0f - alpha;
    auto channel = [&](uint32_t source, uint32_t dest) {
        return uint32_t(std::clamp(source * alpha + dest * keep + 0.5f, 0.0f, 255.0f));
    };
    using namespace stage::pixel;
    // Alpha takes the same formula with a source of 255, which keeps the result premultiplied:
    // opaque white at half coverage over an empty pixel gives 128 in all four channels.
    return pack(channel(255, alphaOf(destination)), channel(color.r, redOf(destination)),
                channel(color.g, greenOf(destination)), channel(color.b, blueOf(destination)));
}

}  // namespace

void Painter::fill(const Shape& shape, Color4B color)
{
    fill(shape, [color](Vec2) { return color; });
}

void Painter::fill(const Shape& shape, const Paint& paint)
{
    // One pixel of margin: the coverage ramp reaches half a pixel outside the edge.
    const int x0 = std::max(0, int(std::floor(shape.bounds.getMinX())) - 1);
    const int y0 = std::max(0, int(std::floor(shape.bounds.getMinY())) - 1);
    const int x1 = std::min(_surface.width(), int(std::ceil(shape.bounds.getMaxX())) + 1);
    const int y1 = std::min(_surface.height(), int(std::ceil(shape.bounds.getMaxY())) + 1);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = _surface.row(y);
        for (int x = x0; x < x1; ++x) {
            const Vec2 centre{x + 0.5f, y + 0.5f};
            // The distance is negative inside: -0.5 or less covers the pixel fully, 0 covers half
            // of it, and 0.5 or more leaves it alone.
            const float coverage = std::clamp(0.5f - shape.distance(centre), 0.0f, 1.0f);
            if (coverage > 0)
                row[x] = blendOver(row[x], paint(centre), coverage);
        }
    }
    _surface.touch();
}

void Painter::fillOutlined(const Shape& shape, Color4B fillColor, Color4B outline, float width)
{
    fillOutlined(shape, [fillColor](Vec2) { return fillColor; }, outline, width);
}

void Painter::fillOutlined(const Shape& shape, const Paint& paint, Color4B outline, float width)
{
    fill(shape, outline);
    // The shape shrunk by `width` goes over the full one, so only a rim of the outline colour
    // stays visible. A translucent paint would let that colour show through.
    fill(grown(shape, -width), paint);
}

Color4B darker(Color4B color, float amount)
{
    auto scale = [amount](uint8_t c) { return uint8_t(std::lround(c * (1.0f - amount))); };
    return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

Color4B mix(Color4B a, Color4B b, float t)
{
    // Clamping lets gradients run past their ends: outside the range the nearer end colour simply
    // continues.
    t = std::clamp(t, 0.0f, 1.0f);
    auto lerp = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Paint verticalGradient(float top, Color4B topColor, float bottom, Color4B bottomColor)
{
    // The two rows must differ, as their distance is the divisor.
    return [=](Vec2 p) { return mix(topColor, bottomColor, (p.y - top) / (bottom - top)); };
}

}  // namespace festoria::showcase
