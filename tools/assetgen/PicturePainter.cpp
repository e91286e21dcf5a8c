/*
 * Paints a picture's tree of nodes onto a cairo image surface and encodes it as PNG. Control runs
 * from renderPicturePng through paintNodes to paintNode, which sets transform, opacity and clip,
 * then goes down into a group or hands a shape or text to paintFilled. The cairo context is the
 * shared state: its path, source and transform carry over between helpers, so the order of calls
 * matters. Greying and the shadow work on pixels already drawn, not on nodes.
 */
#include "PicturePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <memory>
#include <stdexcept>

#include <cairo.h>

#include "FontLibrary.h"
#include "SoftShadow.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

SurfacePtr newSurface(int width, int height)
{
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
}

void setColor(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Adds to the current path without clearing it, so callers call cairo_new_path first. Arc angles
// are in radians.
void appendPath(cairo_t* cr, const PathData& path)
{
    for (const PathOp& op : path) {
        const double* v = op.v;
        switch (op.kind) {
        case PathOp::Kind::Move: cairo_move_to(cr, v[0], v[1]); break;
        case PathOp::Kind::Line: cairo_line_to(cr, v[0], v[1]); break;
        case PathOp::Kind::Curve: cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case PathOp::Kind::Arc: cairo_arc(cr, v[0], v[1], v[2], v[3], v[4]); break;
        case PathOp::Kind::ArcNegative: cairo_arc_negative(cr, v[0], v[1], v[2], v[3], v[4]); break;
        case PathOp::Kind::Close: cairo_close_path(cr); break;
        }
    }
}

// Appends the text's outline, letter by letter so each may lean its own way.
void appendText(cairo_t* cr, const TextRun& run)
{
    cairo_set_font_face(cr, fontFaceFor(run.fontFile));
    cairo_set_font_size(cr, run.size);
    std::vector<std::string> letters;
    for (size_t i = 0; i < run.text.size();) {
        // The first byte of a UTF-8 character tells its length: "é" starts with 0xC3 and takes 2
        // bytes.
        size_t length = 1;
        const unsigned char lead = run.text[i];
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        letters.push_back(run.text.substr(i, length));
        i += length;
    }
    std::vector<double> advances;
    double total = 0;
    for (const auto& letter : letters) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter.c_str(), &extents);
        advances.push_back(extents.x_advance);
        total += extents.x_advance;
    }
    // Spacing goes between letters only: three letters with spacing 2 add 4. Empty text is kept
    // apart because size() - 1 would wrap around.
    total += run.spacing * (letters.empty() ? 0 : letters.size() - 1);
    double pen = run.centred ? run.x - total / 2 : run.x;
    for (size_t i = 0; i < letters.size(); ++i) {
        const double half = advances[i] / 2;
        // With wobble 6, even letters lean +6 degrees and sit 3 units higher; odd ones lean -6
        // degrees and stay on the baseline.
        const double lean = (i % 2 ? -1 : 1) * run.wobble;
        cairo_save(cr);
        cairo_translate(cr, pen + half, run.y - (i % 2 ? 0 : run.wobble * 0.5));
        cairo_rotate(cr, lean * kPi / 180);
        cairo_move_to(cr, -half, 0);
        cairo_text_path(cr, letters[i].c_str());
        // Restoring undoes the lean but not the path, which cairo keeps outside the saved state,
        // so the letters gather into one path.
        cairo_restore(cr);
        pen += advances[i] + run.spacing;
    }
}

// With a shade above 0 the shape's path must be current, because the gradient is stretched over
// its height. Shade 0.2 lightens the top by 0.2 and darkens the bottom by 0.12; paints that are
// gradients already ignore it.
void setPaint(cairo_t* cr, const Paint& paint, double shade)
{
    cairo_pattern_t* pattern = nullptr;
    if (paint.kind == Paint::Kind::Solid) {
        if (shade <= 0) {
            setColor(cr, paint.color);
            return;
        }
        double x1, y1, x2, y2;
        cairo_path_extents(cr, &x1, &y1, &x2, &y2);
        pattern = cairo_pattern_create_linear(0, y1, 0, y2);
        const Rgba top = shadeColor(paint.color, -shade), bottom = shadeColor(paint.color, shade * 0.6);
        cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
        cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    } else {
        const double* c = paint.coords;
        pattern = paint.kind == Paint::Kind::Linear ? cairo_pattern_create_linear(c[0], c[1], c[2], c[3])
                                                    : cairo_pattern_create_radial(c[0], c[1], 0, c[0], c[1], c[2]);
        for (const auto& [offset, color] : paint.stops)
            cairo_pattern_add_color_stop_rgba(pattern, offset, color.r, color.g, color.b, color.a);
    }
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

// Cairo applies the last call to a point first: pivot to the origin, scale, rotate, then back and
// translate. With pivot (10, 0) and rotate 90, the point (20, 0) lands on (10, 10).
void applyTransform(cairo_t* cr, const Transform& t)
{
    cairo_translate(cr, t.tx + t.px, t.ty + t.py);
    cairo_rotate(cr, t.rotate * kPi / 180);
    cairo_scale(cr, t.sx, t.sy);
    cairo_translate(cr, -t.px, -t.py);
}

// Which parts of a shape to draw: a merged group draws all outlines, then all fills.
enum class Pass { Both, OutlineOnly, FillOnly };

void paintNode(cairo_t* cr, const PictureNode& node, Pass pass);

void paintNodes(cairo_t* cr, const std::vector<PictureNode>& nodes, Pass pass = Pass::Both)
{
    for (const auto& node : nodes)
        paintNode(cr, node, pass);
}

// The preserve calls keep one path through outline, fill and line; setPaint also measures it, so
// it is dropped only at the end.
void paintFilled(cairo_t* cr, const PictureNode& node, Pass pass)
{
    cairo_new_path(cr);
    if (node.kind == PictureNode::Kind::Text)
        appendText(cr, node.text);
    else
        appendPath(cr, node.path);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const bool filled = node.fill.kind != Paint::Kind::None;
    const bool stroked = node.stroke.kind != Paint::Kind::None;
    // The outline is a wider stroke under the fill, so it grows outwards and the shape keeps its size.
    if (node.outlineWidth > 0 && (filled || stroked) && pass != Pass::FillOnly) {
        setColor(cr, node.outlineColor);
        // Half of a stroke lies inside the path, where the fill covers it, hence the doubling.
        // Without a fill the line's own width is added: outline 3 around a line of 4 makes 10,
        // showing 3 on each side.
        cairo_set_line_width(cr, 2 * node.outlineWidth + (filled ? 0 : node.strokeWidth));
        cairo_stroke_preserve(cr);
    }
    if (pass == Pass::OutlineOnly) {
        cairo_new_path(cr);
        return;
    }
    if (filled) {
        setPaint(cr, node.fill, node.shade);
        cairo_fill_preserve(cr);
    }
    if (stroked) {
        setPaint(cr, node.stroke, 0);
        cairo_set_line_width(cr, node.strokeWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void paintNode(cairo_t* cr, const PictureNode& node, Pass pass)
{
    cairo_save(cr);
    applyTransform(cr, node.transform);
    // A faded node is drawn at full strength into a layer of its own and blended once, so its
    // outline does not show through its fill.
    const bool faded = node.opacity < 1;
    if (faded)
        cairo_push_group(cr);
    if (node.kind == PictureNode::Kind::Group) {
        if (node.clip) {
            cairo_new_path(cr);
            appendPath(cr, *node.clip);
            cairo_clip(cr);
        }
        // Within an outer merged group the pass is already chosen, so an inner group follows it
        // and joins the outer silhouette.
        if (node.merge && pass == Pass::Both) {
            paintNodes(cr, node.children, Pass::OutlineOnly);
            paintNodes(cr, node.children, Pass::FillOnly);
        } else {
            paintNodes(cr, node.children, pass);
        }
    } else {
        paintFilled(cr, node, pass);
    }
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, node.opacity);
    }
    cairo_restore(cr);
}

// Fades colours towards a light grey, keeping the shading: how a locked button looks.
void greyOut(cairo_surface_t* surface, double amount)
{
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const double a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
            // Channels are premultiplied, so alpha plays the part of white and is the upper limit.
            // With amount 1, opaque red (255, 0, 0) has grey 76.5, and 0.3 of the way on to 255
            // gives 130 in each channel.
            auto channel = [&](double c) {
                const double desaturated = c + (grey - c) * amount;
                const double lighter = desaturated + (a - desaturated) * 0.3 * amount;
                return static_cast<uint32_t>(std::lround(std::clamp(lighter, 0.0, a)));
            };
            row[x] = (p & 0xFF000000u) | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    cairo_surface_mark_dirty(surface);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string renderPicturePng(const PictureRecipe& recipe)
{
    const int width = static_cast<int>(std::lround(recipe.width * recipe.scale));
    const int height = static_cast<int>(std::lround(recipe.height * recipe.scale));
    SurfacePtr art = newSurface(width, height);
    {
        ContextPtr cr(cairo_create(art.get()), cairo_destroy);
        cairo_scale(cr.get(), recipe.scale, recipe.scale);
        paintNodes(cr.get(), recipe.shapes);
        // Greying comes before `over` is drawn, so what lies on top keeps its colours.
        if (recipe.grey > 0) {
            cairo_surface_flush(art.get());
            greyOut(art.get(), recipe.grey);
        }
        paintNodes(cr.get(), recipe.over);
        // A cairo context keeps its first error and ignores later drawing, so one check at the end
        // covers all the calls above.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(cr.get())));
    }
    // Without a shadow the surface itself moves on and `art` is left empty, so only the shadow
    // branch may still use it.
    SurfacePtr result = recipe.shadow ? newSurface(width, height) : std::move(art);
    if (recipe.shadow) {
        const Shadow& s = *recipe.shadow;
        // This works on pixels through an unscaled context, so blur and offset are scaled by hand:
        // dy 4 at scale 2 is 8 pixels.
        SurfacePtr mask(blurredAlpha(art.get(), s.blur * recipe.scale), cairo_surface_destroy);
        ContextPtr cr(cairo_create(result.get()), cairo_destroy);
        setColor(cr.get(), s.color);
        cairo_mask_surface(cr.get(), mask.get(), s.dx * recipe.scale, s.dy * recipe.scale);
        cairo_set_source_surface(cr.get(), art.get(), 0, 0);
        cairo_paint(cr.get());
    }
    std::string png;
    if (cairo_surface_write_to_png_stream(result.get(), appendBytes, &png) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cairo cannot write the PNG");
    return png;
}

}  // namespace assetgen
