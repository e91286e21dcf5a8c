/*
 * Draws the showcase's pictures from shapes, without any image file. Each paint function makes a
 * Canvas, which converts design points to pixels, lays its shapes on from back to front, and
 * returns the canvas's surface. The order of fills matters throughout, since later ones cover
 * earlier ones. Shapes, light positions and gradient rows must go through the canvas to become
 * pixels, while paintFace and starCorners take points and convert them themselves. The stripes
 * alone skip the Painter and write their pixels directly.
 */
#include "showcase/Pictures.h"

#include "render/PixelMath.h"
#include "render/Renderer.h"
#include "showcase/Painter.h"

#include <algorithm>
#include <cmath>

namespace festoria::showcase {

using stage::Color4B;
using stage::Surface;
using stage::Vec2;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kFaceInk{118, 72, 64, 255};
// Translucent, so the cheeks tint whatever face colour lies under them.
constexpr Color4B kCheek{255, 140, 150, 110};
// Outlines keep 76% of the fill's colour: the stem's 130, 200, 120 becomes 99, 152, 91.
constexpr float kOutlineDarkening = 0.24f;

// A surface sized in points, painted with shapes given in points.
class Canvas {
public:
    // Sizes round up so that no part of the picture is cut off: 48 points at a scale of 1.3 are
    // 62.4 pixels and get 63.
    Canvas(float width, float height, float scale)
        : _scale(scale), _surface(Surface::create(int(std::ceil(width * scale)), int(std::ceil(height * scale))))
    {
    }
    Surface* surface() const { return _surface; }
    Vec2 at(float x, float y) const { return {x * _scale, y * _scale}; }
    float length(float points) const { return points * _scale; }
    Painter painter() const { return Painter(*_surface); }

private:
    float _scale;
    // A plain pointer that the canvas never releases, so the surface can be returned after the
    // canvas is gone.
    Surface* _surface;
};

Color4B lighter(Color4B color, float amount) { return mix(color, kWhite, amount); }

// A soft light from the upper left: lighter near `light`, the plain colour `radius` away.
Paint softLight(Color4B color, Vec2 light, float radius)
{
    // Nearly half way to white at the light itself, falling to the plain colour. Beyond `radius`
    // the mix is clamped, so the rest of the shape stays plain.
    return [=](Vec2 p) { return mix(lighter(color, 0.45f), color, p.distance(light) / radius); };
}

// Two eyes with glints, a smile and rosy cheeks, centred on `centre`; `size` is the face's radius.
void paintFace(const Canvas& canvas, Vec2 centre, float size)
{
    Painter painter = canvas.painter();
    // Offsets are fractions of the face's radius, so one drawing fits all sizes: on the sun, with
    // 72, the eyes sit about 24 points either side of the middle.
    auto at = [&](float dx, float dy) { return canvas.at(centre.x + dx * size, centre.y + dy * size); };
    for (float side : {-1.0f, 1.0f}) {
        painter.fill(ellipse(at(side * 0.34f, -0.16f), canvas.length(0.1f * size), canvas.length(0.14f * size)), kFaceInk);
        // The small shift to the right is not multiplied by `side`, so both glints sit the same
        // way instead of mirroring each other.
        painter.fill(circle(at(side * 0.34f + 0.035f, -0.22f), canvas.length(0.04f * size)), kWhite);
        painter.fill(circle(at(side * 0.55f, 0.22f), canvas.length(0.16f * size)), kCheek);
    }
    // With y growing downwards, the angles from about 40 to 140 degrees lie below the centre,
    // which makes the arc a smile.
    painter.fill(arc(at(0, 0.02f), canvas.length(0.42f * size), 0.22f * stage::kPi, 0.78f * stage::kPi,
                     canvas.length(0.075f * size)),
                 kFaceInk);
}

// A star's corners, `points` points, the first pointing up.
std::vector<Vec2> starCorners(const Canvas& canvas, int points, Vec2 centre, float outer, float inner)
{
    std::vector<Vec2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // Starts at -90 degrees, which is up on a surface whose y grows down. Corners alternate
        // between outer and inner, so five points give ten corners 36 degrees apart.
        const float angle = -stage::kPi / 2 + i * stage::kPi / points;
        const float radius = i % 2 == 0 ? outer : inner;
        corners.push_back(canvas.at(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius));
    }
    return corners;
}

}  // namespace

Surface* paintSun(float scale)
{
    Canvas canvas(220, 220, scale);
    Painter painter = canvas.painter();
    const Vec2 centre{110, 110};
    const float rounding = canvas.length(5);
    for (int i = 0; i < 12; ++i) {
        const float angle = i * stage::kPi / 6;
        auto point = [&](float radius, float turn) {
            return canvas.at(centre.x + std::cos(angle + turn) * radius, centre.y + std::sin(angle + turn) * radius);
        };
        // The base at 66 lies inside the disc of 72 painted later, which hides the joint. Growing
        // by 5 points rounds the corners and takes the tip from 100 to 105, still inside the 110
        // available.
        const Shape ray = grown(polygon({point(66, -0.16f), point(100, 0), point(66, 0.16f)}), rounding);
        painter.fillOutlined(ray, palette::kSunRays, darker(palette::kSunRays, kOutlineDarkening), canvas.length(3));
    }
    painter.fillOutlined(circle(canvas.at(centre.x, centre.y), canvas.length(72)),
                         softLight(palette::kSunFace, canvas.at(84, 80), canvas.length(90)),
                         darker(palette::kSunFace, kOutlineDarkening), canvas.length(3.5f));
    paintFace(canvas, centre, 72);
    return canvas.surface();
}

Surface* paintBalloon(Color4B color, float scale)
{
    Canvas canvas(120, 230, scale);
    Painter painter = canvas.painter();
    const Color4B outline = darker(color, kOutlineDarkening);
    // The string first, so the knot covers its top.
    std::vector<Vec2> string;
    // One and a half waves over 80 points. The sine is zero at both ends, so the string starts and
    // finishes on the balloon's middle line.
    for (int i = 0; i <= 24; ++i) {
        const float t = i / 24.0f;
        string.push_back(canvas.at(60 + 7 * std::sin(t * 3 * stage::kPi), 146 + t * 80));
    }
    painter.fill(stroke(string, canvas.length(2.4f)), Color4B{150, 136, 160, 255});
    // The triangle's tip at 134 reaches above the body's lowest edge at 138, so the body, painted
    // next, covers it and the two look tied together.
    const Shape knot = grown(polygon({canvas.at(53, 148), canvas.at(67, 148), canvas.at(60, 134)}), canvas.length(2));
    painter.fillOutlined(knot, color, outline, canvas.length(2.5f));
    // A wide ellipse above and a narrower one below, blended over 24 points, give the taper
    // towards the knot.
    const Shape body = uniteSmoothly(ellipse(canvas.at(60, 68), canvas.length(54), canvas.length(62)),
                                     ellipse(canvas.at(60, 86), canvas.length(40), canvas.length(52)), canvas.length(24));
    painter.fillOutlined(body, softLight(color, canvas.at(42, 40), canvas.length(110)), outline, canvas.length(3.5f));
    painter.fill(ellipse(canvas.at(38, 46), canvas.length(10), canvas.length(18)), Color4B{255, 255, 255, 160});
    painter.fill(circle(canvas.at(33, 76), canvas.length(4.5f)), Color4B{255, 255, 255, 130});
    return canvas.surface();
}

Surface* paintStar(float scale)
{
    Canvas canvas(120, 120, scale);
    Painter painter = canvas.painter();
    // Lower than the canvas's middle because a five-pointed star reaches further up than down: 56
    // points above its centre but only about 46 below.
    const Vec2 centre{60, 64};
    const float rounding = 5;
    // The corners are drawn in by the rounding that growing then adds back, so the tips still end
    // 56 points out: 51 + 5.
    const Shape star = grown(polygon(starCorners(canvas, 5, centre, 56 - rounding, 25 - rounding * 0.4f)),
                             canvas.length(rounding));
    painter.fillOutlined(star, softLight(palette::kStar, canvas.at(48, 42), canvas.length(70)),
                         darker(palette::kStar, kOutlineDarkening), canvas.length(3.5f));
    paintFace(canvas, {centre.x, centre.y + 2}, 24);
    return canvas.surface();
}

Surface* paintSparkle(float scale)
{
    Canvas canvas(48, 48, scale);
    // The tips reach 19 + 2 = 21 points from the centre, leaving 3 to the canvas edge.
    const Shape twinkle = grown(polygon(starCorners(canvas, 4, {24, 24}, 19, 6.5f)), canvas.length(2));
    canvas.painter().fillOutlined(twinkle, Color4B{255, 250, 222, 255}, Color4B{246, 200, 120, 255}, canvas.length(2));
    return canvas.surface();
}

Surface* paintCloud(float scale)
{
    Canvas canvas(200, 100, scale);
    Painter painter = canvas.painter();
    const float blend = canvas.length(8);
    // A thick line from 52 to 92 points down makes the flat base. The three puffs end above 92, so
    // none of them bulges through it.
    Shape cloud = stroke({canvas.at(46, 72), canvas.at(154, 72)}, canvas.length(40));
    cloud = uniteSmoothly(std::move(cloud), circle(canvas.at(66, 56), canvas.length(30)), blend);
    cloud = uniteSmoothly(std::move(cloud), circle(canvas.at(106, 44), canvas.length(38)), blend);
    cloud = uniteSmoothly(std::move(cloud), circle(canvas.at(148, 62), canvas.length(26)), blend);
    // The gradient's rows nearly match the cloud's own top and bottom, so its whole range shows.
    painter.fillOutlined(cloud, verticalGradient(canvas.length(10), kWhite, canvas.length(95), Color4B{236, 242, 255, 255}),
                         Color4B{176, 196, 228, 255}, canvas.length(3));
    return canvas.surface();
}

Surface* paintHill(float width, float height, float scale)
{
    Canvas canvas(width, height, scale);
    Painter painter = canvas.painter();
    const Color4B back = lighter(palette::kHill, 0.3f);
    const Color4B front = palette::kHill;
    // The hills are ellipses larger than the picture; the Painter clips them to the surface,
    // leaving only their crests. The two pale ones come first, so the front hill overlaps them.
    painter.fillOutlined(ellipse(canvas.at(width * 0.18f, height * 0.95f), canvas.length(width * 0.55f), canvas.length(height * 0.8f)),
                         back, darker(back, kOutlineDarkening * 0.7f), canvas.length(3));
    painter.fillOutlined(ellipse(canvas.at(width * 0.85f, height * 1.05f), canvas.length(width * 0.6f), canvas.length(height * 0.72f)),
                         back, darker(back, kOutlineDarkening * 0.7f), canvas.length(3));
    // The crest is at 1.35 - 0.9 = 0.45 of the height, which is also where the gradient begins.
    painter.fillOutlined(ellipse(canvas.at(width * 0.5f, height * 1.35f), canvas.length(width * 0.9f), canvas.length(height * 0.9f)),
                         verticalGradient(canvas.length(height * 0.45f), front, canvas.length(height), darker(front, 0.08f)),
                         darker(front, kOutlineDarkening), canvas.length(3.5f));
    // A few daisies on the front hill.
    const Vec2 flowers[] = {{0.16f, 0.78f}, {0.34f, 0.64f}, {0.62f, 0.7f}, {0.8f, 0.84f}, {0.48f, 0.9f}};
    // Positions are fractions of the picture, but petals are sized in points, so a wider hill
    // spreads the daisies out without enlarging them.
    for (Vec2 f : flowers) {
        const Vec2 centre{f.x * width, f.y * height};
        for (int i = 0; i < 5; ++i) {
            const float angle = i * 2 * stage::kPi / 5;
            painter.fill(circle(canvas.at(centre.x + 7 * std::cos(angle), centre.y + 7 * std::sin(angle)), canvas.length(5.5f)),
                         Color4B{255, 252, 246, 255});
        }
        painter.fill(circle(canvas.at(centre.x, centre.y), canvas.length(4.5f)), Color4B{255, 200, 90, 255});
    }
    return canvas.surface();
}

Surface* paintStripes(float width, float height, float period, float scale)
{
    static constexpr Color4B kBands[] = {{255, 182, 193, 255}, {255, 214, 165, 255}, {253, 240, 160, 255},
                                         {182, 232, 196, 255}, {170, 214, 250, 255}, {204, 190, 246, 255}};
    constexpr int kBandCount = sizeof kBands / sizeof kBands[0];
    Canvas canvas(width, height, scale);
    Surface* surface = canvas.surface();
    // One period holds all six colours: a period of 60 points at scale 1 makes each band 10 pixels
    // wide.
    const float bandPixels = canvas.length(period) / kBandCount;
    for (int y = 0; y < surface->height(); ++y) {
        uint32_t* row = surface->row(y);
        for (int x = 0; x < surface->width(); ++x) {
            // Distance across the 45° bands, in pixels.
            const float across = (x + 0.5f + y + 0.5f) * std::sqrt(0.5f);
            const float bands = across / bandPixels;
            const int band = int(std::floor(bands));
            const float intoBand = (bands - band) * bandPixels;
            // Anti-aliased border: the half pixel on each side of a band edge blends the two.
            const float towardsNext = std::clamp(intoBand - bandPixels + 0.5f, 0.0f, 1.0f);
            // Exactly on a border both weights are 0.5, so the two sides meet at the same blend
            // and no step shows.
            const float fromPrevious = std::clamp(0.5f - intoBand, 0.0f, 1.0f);
            Color4B color = kBands[((band % kBandCount) + kBandCount) % kBandCount];
            if (towardsNext > 0)
                color = mix(color, kBands[(((band + 1) % kBandCount) + kBandCount) % kBandCount], towardsNext);
            // In band 0 the previous index is -1, and % keeps the sign; adding the count and
            // taking the remainder again gives 5, the last colour.
            if (fromPrevious > 0)
                color = mix(color, kBands[(((band - 1) % kBandCount) + kBandCount) % kBandCount], fromPrevious);
            // The table holds straight colours and no Painter converts them here, so it is done
            // before storing.
            row[x] = stage::pixel::premultiply(color);
        }
    }
    surface->touch();
    return surface;
}

Surface* paintDisc(float diameter, float scale)
{
    Canvas canvas(diameter, diameter, scale);
    // Half a point short of the edge, so at scale 1 the soft rim ends right at the surface's
    // border instead of being cut.
    canvas.painter().fill(circle(canvas.at(diameter / 2, diameter / 2), canvas.length(diameter / 2 - 0.5f)), kWhite);
    return canvas.surface();
}

Surface* paintRing(float diameter, float thickness, float scale)
{
    Canvas canvas(diameter, diameter, scale);
    // Measured to the middle of the band: a diameter of 100 and a thickness of 10 give 44, so the
    // outer edge is at 49, one point inside the canvas.
    const float radius = diameter / 2 - thickness / 2 - 1;
    // Both rims get the 3 point outline, so the fill shows only when the ring is thicker than 6.
    canvas.painter().fillOutlined(ring(canvas.at(diameter / 2, diameter / 2), canvas.length(radius), canvas.length(thickness)),
                                  Color4B{255, 250, 242, 255}, Color4B{214, 168, 190, 255}, canvas.length(3));
    return canvas.surface();
}

Surface* paintHeart(Color4B color, float scale)
{
    Canvas canvas(64, 58, scale);
    // Two lobes and a point, joined smoothly so the outline reads as one heart.
    const float blend = canvas.length(6);
    Shape heart = uniteSmoothly(circle(canvas.at(20, 20), canvas.length(16)), circle(canvas.at(44, 20), canvas.length(16)), blend);
    // The triangle's upper side runs through the lower half of the lobes, so the smooth join
    // leaves no gap, and the notch between the lobes stays above it.
    heart = uniteSmoothly(std::move(heart), grown(polygon({canvas.at(7, 28), canvas.at(57, 28), canvas.at(32, 52)}), canvas.length(2)),
                          blend);
    canvas.painter().fillOutlined(heart, softLight(color, canvas.at(20, 14), canvas.length(50)), darker(color, kOutlineDarkening),
                                  canvas.length(3));
    canvas.painter().fill(ellipse(canvas.at(17, 15), canvas.length(5), canvas.length(7)), Color4B{255, 255, 255, 150});
    return canvas.surface();
}

Surface* paintSoftDot(float scale)
{
    Canvas canvas(32, 32, scale);
    const Vec2 centre = canvas.at(16, 16);
    const float radius = canvas.length(15.5f);
    // Only alpha varies. It stays full out to 0.375 of the radius, is 204 at half the radius and
    // reaches 0 at the rim.
    canvas.painter().fill(circle(centre, radius), [=](Vec2 p) {
        // A full middle that softens towards the rim.
        const float fade = std::clamp(1.6f * (1 - p.distance(centre) / radius), 0.0f, 1.0f);
        return Color4B{255, 255, 255, uint8_t(255 * fade)};
    });
    return canvas.surface();
}

Surface* paintStem(float scale)
{
    Canvas canvas(14, 170, scale);
    constexpr Color4B kStem{130, 200, 120, 255};
    canvas.painter().fillOutlined(stroke({canvas.at(7, 7), canvas.at(7, 163)}, canvas.length(11)), kStem,
                                  darker(kStem, kOutlineDarkening), canvas.length(2.5f));
    return canvas.surface();
}

Surface* paintLeaf(float scale)
{
    Canvas canvas(80, 40, scale);
    constexpr Color4B kLeaf{150, 216, 130, 255};
    Painter painter = canvas.painter();
    // The small circle is the stub that joins the stem: the flower's leaf bones anchor at 0.06 of
    // 80 points, about 5, which falls inside it.
    const Shape leaf = uniteSmoothly(ellipse(canvas.at(44, 20), canvas.length(34), canvas.length(15)),
                                     circle(canvas.at(8, 20), canvas.length(6)), canvas.length(10));
    painter.fillOutlined(leaf, softLight(kLeaf, canvas.at(34, 12), canvas.length(50)), darker(kLeaf, kOutlineDarkening),
                         canvas.length(2.5f));
    // The vein goes on last, or the leaf's fill would hide it.
    painter.fill(stroke({canvas.at(12, 20), canvas.at(66, 20)}, canvas.length(2)), darker(kLeaf, 0.15f));
    return canvas.surface();
}

Surface* paintPetals(float scale)
{
    Canvas canvas(130, 130, scale);
    Painter painter = canvas.painter();
    constexpr Color4B kPetal{255, 186, 214, 255};
    // Petals sit 45 degrees apart and overlap their neighbours. They leave a hole of 18 points in
    // the middle, which the blossom's face, a disc of 28, covers.
    for (int i = 0; i < 8; ++i) {
        const float angle = i * stage::kPi / 4;
        const Vec2 at = canvas.at(65 + 40 * std::cos(angle), 65 + 40 * std::sin(angle));
        // `at` is already in pixels, so the 8 point offset to the upper left is scaled by hand.
        painter.fillOutlined(circle(at, canvas.length(22)), softLight(kPetal, at - Vec2{8, 8} * scale, canvas.length(30)),
                             darker(kPetal, kOutlineDarkening), canvas.length(3));
    }
    return canvas.surface();
}

Surface* paintBlossomFace(float scale)
{
    Canvas canvas(60, 60, scale);
    canvas.painter().fillOutlined(circle(canvas.at(30, 30), canvas.length(28)),
                                  softLight(palette::kSunFace, canvas.at(22, 20), canvas.length(40)),
                                  darker(palette::kSunFace, kOutlineDarkening), canvas.length(3));
    // The face's radius is 26 on a disc of 28, which keeps its features clear of the outline.
    paintFace(canvas, {30, 30}, 26);
    return canvas.surface();
}

}  // namespace festoria::showcase
