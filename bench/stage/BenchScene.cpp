/*
 * Paints a fixed set of textures, lays them out as quads and draws the same resting frame through
 * the stage renderer or through cairo. Scene::build fills three lists and a stencil, and both
 * drawing paths walk them in the same order: below, clipped content, above. The quads point at
 * their textures without owning them, so the Scene's texture list has to live as long as they do.
 * Quad transforms are in design points with y upwards, while texture rows run downwards.
 */
#include "BenchScene.h"

#include "render/PixelMath.h"

#include <cmath>
#include <map>
#include <random>

namespace bench {

using namespace stage;

namespace {

// Calls texel once per pixel and stores its result unchanged, so the callbacks must return
// premultiplied colours, which cairo's ARGB32 format also expects.
RefPtr<Surface> paint(int w, int h, uint32_t (*texel)(int, int, int, int))
{
    RefPtr<Surface> s = Surface::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s->row(y)[x] = texel(x, y, w, h);
    return s;
}

uint32_t backgroundTexel(int x, int y, int w, int h)
{
    return pixel::pack(255, x * 255 / w, y * 255 / h, (x ^ y) & 0xff);
}

uint32_t overlayTexel(int x, int y, int w, int h)
{
    double dx = (x - w / 2.0) / w, dy = (y - h / 2.0) / h;
    // Alpha is 40 in the middle and would reach 40 + 400 * 0.5 = 240 in a corner, so the mask
    // never wraps it; the cap then holds it at 200.
    uint32_t a = static_cast<uint32_t>(40 + 400 * (dx * dx + dy * dy)) & 0xff;
    return pixel::premultiply(20, 10, 60, std::min(a, 200u));
}

// A disc with a soft rim and transparent corners, like most sprite art.
uint32_t discTexel(int x, int y, int w, int h)
{
    // The half texel measures from texel centres, so r is 0 at the middle of the disc and 1 at its
    // rim.
    double r = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / (w / 2.0);
    // Only the outer eighth of the radius fades: r = 0.9375 gives 0.5, and beyond r = 1 the clamp
    // keeps alpha at 0.
    double a = std::clamp((1.0 - r) * 8.0, 0.0, 1.0);
    return pixel::premultiply((x * 5) & 0xff, (y * 3) & 0xff, 200, static_cast<uint32_t>(a * 255));
}

// Glyph-like strokes on a transparent ground.
uint32_t labelTexel(int x, int y, int, int h)
{
    bool ink = y > 8 && y < h - 8 && ((x / 5 + y / 9) % 3 == 0);
    return ink ? pixel::pack(255, 250, 250, 250) : 0u;
}

QuadCommand quadOf(const Surface* texture, AffineTransform transform, uint8_t opacity = 255)
{
    QuadCommand q;
    q.texture = texture;
    q.sourceRect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    q.size = {q.sourceRect.size.width, q.sourceRect.size.height};
    q.transform = transform;
    q.opacity = opacity;
    return q;
}

// The product applies right to left: the quad's centre goes to the origin, is scaled and rotated
// there, then moves to (x, y). An unscaled, unturned 64-point quad at (100, 200) has its lower
// corner at (68, 168).
AffineTransform centredAt(float x, float y, Size size, float radians, float scale)
{
    return AffineTransform::translation(x, y) * AffineTransform::rotation(radians) * AffineTransform::scaling(scale, scale) *
           AffineTransform::translation(-size.width / 2, -size.height / 2);
}

}  // namespace

Scene Scene::build()
{
    Scene scene;
    // Rounds 1137.78 up to 1138, so the background and overlay reach past the top edge of the
    // design area.
    const int h = static_cast<int>(std::ceil(kDesignHeight));
    RefPtr<Surface> background = paint(640, h, backgroundTexel);
    RefPtr<Surface> overlay = paint(640, h, overlayTexel);
    RefPtr<Surface> stencil = paint(300, 300, discTexel);
    RefPtr<Surface> label = paint(420, 64, labelTexel);
    std::vector<RefPtr<Surface>> sprites;
    for (int side : {64, 96, 128, 160, 200, 256})
        sprites.push_back(paint(side, side, discTexel));
    // Every texture a quad uses must be listed here: the list keeps it alive, and drawWithCairo
    // wraps only these.
    scene._textures = {background, overlay, stencil, label};
    scene._textures.insert(scene._textures.end(), sprites.begin(), sprites.end());

    scene._below.push_back({quadOf(background, AffineTransform::identity()), false, false});
    // The fixed seed repeats the layout on each run. Adding, dropping or reordering a uniform call
    // shifts all later sprites.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int i = 0; i < 60; ++i) {
        // Six sizes and a turn on odd i go together: the 96, 160 and 256 sprites are always
        // turned, the others never.
        const Surface* texture = sprites[i % sprites.size()];
        Size size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
        bool turned = i % 2 == 1, clipped = i >= 50;
        // Clipped centres stay within 150 points of the stencil's centre (320, 560) on each axis,
        // at most about 212 away, so they fall inside its disc of radius 150 * 1.6 = 240.
        float x = clipped ? uniform(170, 470) : uniform(0, 640), y = clipped ? uniform(410, 710) : uniform(0, kDesignHeight);
        float radians = turned ? degreesToRadians(uniform(15, 75)) : 0.0f, scale = turned ? uniform(0.6f, 1.5f) : 1.0f;
        Item item{quadOf(texture, centredAt(x, y, size, radians, scale), i % 3 == 0 ? 200 : 255), true, turned};
        (clipped ? scene._clipped : i < 30 ? scene._below : scene._above).push_back(item);
    }
    scene._stencil = {quadOf(stencil, centredAt(320, 560, Size(300, 300), 0, 1.6f)), false, false};
    scene._above.push_back({quadOf(overlay, AffineTransform::identity()), false, false});
    scene._above.push_back({quadOf(label, AffineTransform::translation(110, 980)), false, false});
    return scene;
}

QuadCommand Scene::placed(const Item& item, int frame) const
{
    QuadCommand q = item.quad;
    if (item.moves && frame > 0) {
        float t = static_cast<float>(frame);
        // The offset is computed from the frame number, not accumulated, so frames can be drawn in
        // any order. Multiplying on the left moves the quad in design space: frame 100 shifts it
        // by (37, 21).
        q.transform = AffineTransform::translation(0.37f * t, 0.21f * t) * q.transform;
        if (item.turned)  // turn about the quad's centre
            q.transform = q.transform * AffineTransform::translation(q.size.width / 2, q.size.height / 2) *
                          AffineTransform::rotation(0.01f * t) * AffineTransform::translation(-q.size.width / 2, -q.size.height / 2);
    }
    return q;
}

void Scene::draw(Renderer& renderer, RenderTarget& target, int frame) const
{
    renderer.pushTarget(&target);
    renderer.resetStats();
    renderer.clear({0, 0, 0, 255});
    for (const Item& item : _below)
        renderer.drawQuad(placed(item, frame));
    renderer.beginClipStencil();
    renderer.drawQuad(placed(_stencil, frame));
    renderer.beginClipContent(_clipThreshold, false);
    for (const Item& item : _clipped)
        renderer.drawQuad(placed(item, frame));
    renderer.endClip();
    for (const Item& item : _above)
        renderer.drawQuad(placed(item, frame));
    renderer.popTarget();
}

namespace {

// Texture pixels (origin top left) to frame pixels, as the renderer maps them.
cairo_matrix_t textureToFrame(const QuadCommand& q, const AffineTransform& designToPixels)
{
    const Rect& r = q.sourceRect;
    // Flips y: for a 64-point quad, texel row 0 lands at quad y = 64 and the bottom edge at 0.
    AffineTransform texToQuad{q.size.width / r.size.width, 0, 0, -q.size.height / r.size.height, 0, q.size.height};
    AffineTransform m = designToPixels * q.transform * texToQuad;
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return out;
}

}  // namespace

void Scene::drawWithCairo(cairo_surface_t* frameSurface) const
{
    std::map<const Surface*, cairo_surface_t*> textures;
    // The cairo surfaces borrow the textures' memory without copying it, so the pixels must
    // outlive them.
    for (const RefPtr<Surface>& t : _textures)
        textures[t.get()] = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(t->data()), CAIRO_FORMAT_ARGB32,
                                                                t->width(), t->height(), t->stride());
    // Scales by 1.6875 and flips y, so design (320, 560) becomes pixel (540, 975).
    const AffineTransform toPixels{kFrameWidth / kDesignWidth, 0, 0, -kFrameHeight / kDesignHeight, 0, static_cast<float>(kFrameHeight)};
    cairo_t* cr = cairo_create(frameSurface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // the renderer does not antialias quad edges either
    auto drawQuad = [&](const QuadCommand& q) {
        cairo_save(cr);
        cairo_matrix_t m = textureToFrame(q, toPixels);
        cairo_set_matrix(cr, &m);
        // Cairo fixes a source to the matrix in force when it is set, so the matrix must be set
        // first.
        cairo_set_source_surface(cr, textures[q.texture], -q.sourceRect.origin.x, -q.sourceRect.origin.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // Repeats edge texels, so filtering does not blend the quad's border with transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, q.sourceRect.size.width, q.sourceRect.size.height);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, q.opacity / 255.0);
        cairo_restore(cr);
    };
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const Item& item : _below)
        drawQuad(item.quad);
    cairo_push_group(cr);
    for (const Item& item : _clipped)
        drawQuad(item.quad);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_save(cr);
    // Set before the stencil's matrix, so that matrix places only the mask and the content stays
    // where it was drawn.
    cairo_set_source(cr, content);
    cairo_matrix_t m = textureToFrame(_stencil.quad, toPixels);
    cairo_set_matrix(cr, &m);
    cairo_mask_surface(cr, textures[_stencil.quad.texture], 0, 0);
    cairo_restore(cr);
    cairo_pattern_destroy(content);
    for (const Item& item : _above)
        drawQuad(item.quad);
    cairo_destroy(cr);
    cairo_surface_flush(frameSurface);
    for (auto& [texture, surface] : textures)
        cairo_surface_destroy(surface);
}

double Scene::coveredPixels(const RenderTarget& target) const
{
    double pixels = static_cast<double>(target.surface()->width()) * target.surface()->height();  // the clear
    auto add = [&](const Item& item) {
        // The determinant is the area scale from quad to target. Parts outside the target and
        // overlaps count in full.
        AffineTransform m = target.designToPixels() * item.quad.transform;
        pixels += std::fabs(m.determinant()) * item.quad.size.width * item.quad.size.height;
    };
    for (const auto* list : {&_below, &_clipped, &_above})
        for (const Item& item : *list)
            add(item);
    add(_stencil);
    return pixels;
}

}  // namespace bench
