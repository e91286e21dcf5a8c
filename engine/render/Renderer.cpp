#include "render/Renderer.h"

#include "core/Log.h"
#include "render/Blend.h"
#include "render/Compositor.h"
#include "render/PixelMath.h"
#include "render/PixmanImage.h"
#include "render/QuadGeometry.h"
#include "render/StencilMask.h"
#include "render/TexturedSpans.h"
#include "render/TransformedCopies.h"
#include "render/VisibleTexels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>

namespace stage {

namespace {

pixman_box32_t surfaceBounds(const Surface& s) { return {0, 0, s.width(), s.height()}; }

bool overlaps(const pixman_box32_t& a, const pixman_box32_t& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

pixman_box32_t unite(const pixman_box32_t& a, const pixman_box32_t& b)
{
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

pixman_transform_t toPixman(const Affine& m)
{
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = pixman_double_to_fixed(m.a);
    t.matrix[0][1] = pixman_double_to_fixed(m.c);
    t.matrix[0][2] = pixman_double_to_fixed(m.tx);
    t.matrix[1][0] = pixman_double_to_fixed(m.b);
    t.matrix[1][1] = pixman_double_to_fixed(m.d);
    t.matrix[1][2] = pixman_double_to_fixed(m.ty);
    return t;
}

// The whole-pixel shift a transform amounts to, if that is all it does (texel centres on pixel centres).
std::optional<std::pair<int, int>> wholePixelShift(const pixman_transform_t& t)
{
    const pixman_fixed_t one = pixman_fixed_1;
    if (t.matrix[0][0] != one || t.matrix[0][1] != 0 || t.matrix[1][0] != 0 || t.matrix[1][1] != one)
        return std::nullopt;
    if (pixman_fixed_frac(t.matrix[0][2]) != 0 || pixman_fixed_frac(t.matrix[1][2]) != 0)
        return std::nullopt;
    return std::pair{pixman_fixed_to_int(t.matrix[0][2]), pixman_fixed_to_int(t.matrix[1][2])};
}

// Blends for which a fully transparent source changes nothing.
bool transparentSourceIsNoop(BlendFunc blend)
{
    auto op = pixmanOperatorFor(blend);
    return op && (*op == PIXMAN_OP_OVER || *op == PIXMAN_OP_ADD || *op == PIXMAN_OP_OUT_REVERSE || *op == PIXMAN_OP_DST);
}

// The integer box of texture pixels a source rectangle touches, inside the texture.
struct TexelArea {
    int x = 0, y = 0, width = 0, height = 0;
    static TexelArea of(const Rect& r, const Surface& texture)
    {
        auto clampTo = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); };
        int x0 = clampTo(std::floor(r.getMinX()), texture.width()), x1 = clampTo(std::ceil(r.getMaxX()), texture.width());
        int y0 = clampTo(std::floor(r.getMinY()), texture.height()), y1 = clampTo(std::ceil(r.getMaxY()), texture.height());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace

struct ClipLevel {
    RefPtr<Surface> stencil;  // while the stencil is being drawn
    pixman_box32_t stencilDirty{0, 0, 0, 0};
    bool stencilDrawn = false;
    std::optional<Region> outer;   // the clip in force when this one began; none = whole target
    std::optional<Region> region;  // where content shows, once it begins
    Surface* destination = nullptr;  // where content goes: the target or an outer stencil
    int destinationStencil = -1;     // index of that outer clip, if content goes into its stencil
};

struct TargetLevel {
    RefPtr<RenderTarget> target;
    std::vector<ClipLevel> clips;
};

// Where drawing goes now.
struct Destination {
    Surface* surface = nullptr;
    Region* clip = nullptr;  // none: the whole surface
    const AffineTransform* designToPixels = nullptr;
    int stencilOwner = -1;  // the clip whose stencil is being drawn into, if any
};

// The pixels of a quad that are drawn, as sorted boxes; pixman paths make a Region of them.
struct CoveredPixels {
    std::span<const pixman_box32_t> boxes;
    std::span<const int32_t> spanStarts;  // where each box's row of the whole quad starts; none: at the box
    pixman_box32_t extents{0, 0, 0, 0};
    bool empty() const { return boxes.empty(); }
};

struct Renderer::Impl {
    std::vector<TargetLevel> targets;
    std::vector<RefPtr<Surface>> freeStencils;
    std::vector<uint32_t> programTexels, tintedTexels;
    std::vector<pixman_box32_t> coveredBoxes;
    QuadPlacement::CutCoverage cutCoverage;
    Region clippedCoverage;
    RefPtr<Surface> gradientTexture;
    Compositor compositor;
    bool fastPaths = true;

    Destination destination();
    void markDrawn(const Destination& d, const pixman_box32_t& box);
    RefPtr<Surface> acquireStencil(int width, int height);
    void releaseStencil(ClipLevel& level);
    // The pixels of `place` that are drawn: inside the surface and the clip. Empty when none.
    Region coveredArea(const QuadPlacement& place, const Destination& d) const;
    // The same as boxes, without region work when the clip is a rectangle or absent, and then
    // inside `cuts` (quad space) too. Valid until the next call.
    CoveredPixels cover(const QuadPlacement& place, const Destination& d, std::span<const HalfPlane> cuts = {});
    // Whether any of `place` may land on the destination (a quick test before finer work).
    bool mayShow(const QuadPlacement& place, const Destination& d) const;
    // The cached copy of a resting quad's resampled texels, once it has rested long enough.
    const TransformedCopies::Copy* findCopy(const QuadCommand& quad, const QuadPlacement& place, const TexelSource& texels,
                                            const pixman_transform_t& transform);
    // Counts the quad as drawn or skipped; true when there are pixels to draw.
    bool beginDrawing(const Destination& d, const CoveredPixels& covered, Stats& stats);
    // Draws the quad with the span loop if that computes its blend and is the faster way; false
    // when it is left to pixman.
    bool drawWithSpans(const QuadCommand& quad, const QuadPlacement& place, const TexelBox& area, const TexelSource& texels,
                       const pixman_transform_t& transform, const Destination& d, Stats& stats);
};

Destination Renderer::Impl::destination()
{
    if (targets.empty())
        return {};
    TargetLevel& level = targets.back();
    const AffineTransform* toPixels = &level.target->designToPixels();
    if (level.clips.empty())
        return {level.target->surface(), nullptr, toPixels, -1};
    int top = static_cast<int>(level.clips.size()) - 1;
    ClipLevel& clip = level.clips[top];
    if (clip.stencil)
        return {clip.stencil.get(), nullptr, toPixels, top};
    return {clip.destination, &*clip.region, toPixels, clip.destinationStencil};
}

void Renderer::Impl::markDrawn(const Destination& d, const pixman_box32_t& box)
{
    d.surface->touch();
    if (d.stencilOwner < 0)
        return;
    ClipLevel& owner = targets.back().clips[d.stencilOwner];
    owner.stencilDirty = owner.stencilDrawn ? unite(owner.stencilDirty, box) : box;
    owner.stencilDrawn = true;
}

RefPtr<Surface> Renderer::Impl::acquireStencil(int width, int height)
{
    auto it = std::find_if(freeStencils.begin(), freeStencils.end(),
                           [&](const RefPtr<Surface>& s) { return s->width() == width && s->height() == height; });
    if (it == freeStencils.end())
        return Surface::create(width, height);
    RefPtr<Surface> stencil = *it;
    freeStencils.erase(it);
    return stencil;
}

void Renderer::Impl::releaseStencil(ClipLevel& level)
{
    if (!level.stencil)
        return;
    // Pooled stencils are kept transparent: only what was drawn needs wiping.
    if (level.stencilDrawn) {
        const pixman_box32_t& b = level.stencilDirty;
        for (int y = b.y1; y < b.y2; ++y)
            std::memset(level.stencil->row(y) + b.x1, 0, static_cast<size_t>(b.x2 - b.x1) * 4);
    }
    freeStencils.push_back(level.stencil);
    level.stencil = nullptr;
    level.stencilDrawn = false;
}

Region Renderer::Impl::coveredArea(const QuadPlacement& place, const Destination& d) const
{
    pixman_box32_t limit = d.clip ? d.clip->extents() : surfaceBounds(*d.surface);
    if (place.degenerate() || !overlaps(place.bounds(), limit))
        return {};
    Region area(place.coverage(limit.y1 - place.anchorY, limit.y2 - place.anchorY));
    area.translate(place.anchorX, place.anchorY);
    area.intersect(surfaceBounds(*d.surface));
    if (d.clip)
        area.intersect(*d.clip);
    return area;
}

CoveredPixels Renderer::Impl::cover(const QuadPlacement& place, const Destination& d, std::span<const HalfPlane> cuts)
{
    const bool rectangular = !d.clip || d.clip->boxes().size() == 1;
    if (!rectangular) {
        clippedCoverage = coveredArea(place, d);
        return {clippedCoverage.boxes(), {}, clippedCoverage.extents()};
    }
    pixman_box32_t limit = surfaceBounds(*d.surface);
    if (d.clip) {
        const pixman_box32_t clip = d.clip->extents();
        limit = {std::max(limit.x1, clip.x1), std::max(limit.y1, clip.y1), std::min(limit.x2, clip.x2), std::min(limit.y2, clip.y2)};
    }
    if (place.degenerate() || !overlaps(place.bounds(), limit))
        return {};
    const int rowBegin = limit.y1 - place.anchorY, rowEnd = limit.y2 - place.anchorY;
    std::vector<pixman_box32_t>& boxes = cuts.empty() ? coveredBoxes : cutCoverage.boxes;
    if (cuts.empty())
        place.coverage(rowBegin, rowEnd, boxes);
    else
        place.coverage(cuts, rowBegin, rowEnd, cutCoverage);
    std::vector<int32_t>& starts = cutCoverage.spanStarts;
    pixman_box32_t extents{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    size_t kept = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const pixman_box32_t& b = boxes[i];
        pixman_box32_t box{std::max(b.x1 + place.anchorX, limit.x1), b.y1 + place.anchorY, std::min(b.x2 + place.anchorX, limit.x2),
                           b.y2 + place.anchorY};
        if (box.x1 >= box.x2)
            continue;
        extents = unite(extents, box);
        if (!cuts.empty())
            starts[kept] = std::max(starts[i] + place.anchorX, limit.x1);
        boxes[kept++] = box;
    }
    return {std::span(boxes.data(), kept), cuts.empty() ? std::span<const int32_t>() : std::span(starts.data(), kept), extents};
}

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::setFastPathsEnabled(bool enabled) { _impl->fastPaths = enabled; }

void Renderer::pushTarget(RenderTarget* target)
{
    if (!target) {
        STAGE_LOG_WARN("renderer: pushTarget(null) ignored");
        return;
    }
    _impl->targets.push_back({target, {}});
}

void Renderer::popTarget()
{
    if (_impl->targets.empty()) {
        STAGE_LOG_WARN("renderer: popTarget without a target");
        return;
    }
    TargetLevel& level = _impl->targets.back();
    if (!level.clips.empty())
        STAGE_LOG_WARN("renderer: target popped inside %zu open clip(s)", level.clips.size());
    for (ClipLevel& clip : level.clips)
        _impl->releaseStencil(clip);
    _impl->targets.pop_back();
}

RenderTarget* Renderer::currentTarget() const
{
    return _impl->targets.empty() ? nullptr : _impl->targets.back().target.get();
}

void Renderer::clear(Color4B color)
{
    Destination d = _impl->destination();
    if (!d.surface)
        return;
    Region area = d.clip ? *d.clip : Region(surfaceBounds(*d.surface));
    if (area.empty())
        return;
    PixmanImage fill = PixmanImage::solid(pixel::premultiply(color));
    pixman_image_set_clip_region32(d.surface->pixmanImage(), area.get());
    pixman_image_composite32(PIXMAN_OP_SRC, fill.get(), nullptr, d.surface->pixmanImage(), 0, 0, 0, 0, 0, 0,
                             d.surface->width(), d.surface->height());
    pixman_image_set_clip_region32(d.surface->pixmanImage(), nullptr);
    _impl->markDrawn(d, area.extents());
}

namespace {

// The texels a quad samples, after its program if it has one.
TexelSource programmedTexels(const QuadCommand& quad, const TexelArea& area, std::vector<uint32_t>& scratch)
{
    const Surface& texture = *quad.texture;
    TexelSource src{texture.row(area.y) + area.x, area.width, area.height, texture.stride()};
    if (!quad.program)
        return src;
    const size_t count = static_cast<size_t>(area.width) * area.height;
    scratch.resize(count);
    for (int y = 0; y < area.height; ++y)
        std::memcpy(scratch.data() + static_cast<size_t>(y) * area.width,
                    reinterpret_cast<const uint8_t*>(src.pixels) + static_cast<size_t>(y) * src.strideBytes, area.width * 4u);
    quad.program->apply(scratch.data(), count);
    return {scratch.data(), area.width, area.height, area.width * 4};
}

// pixman's view of the texels, tinted into `scratch` when the tint is not white.
PixmanImage tintedImage(const TexelSource& src, Color3B tint, std::vector<uint32_t>& scratch)
{
    PixmanImage image = PixmanImage::wrap(src.pixels, src.width, src.height, src.strideBytes);
    if (tint == Color3B::WHITE)
        return image;
    scratch.resize(static_cast<size_t>(src.width) * src.height);
    PixmanImage tinted = PixmanImage::wrap(scratch.data(), src.width, src.height, src.width * 4);
    PixmanImage mask = PixmanImage::solid(pixel::pack(255, tint.r, tint.g, tint.b));
    pixman_image_set_component_alpha(mask.get(), 1);
    pixman_image_composite32(PIXMAN_OP_SRC, image.get(), mask.get(), tinted.get(), 0, 0, 0, 0, 0, 0, src.width, src.height);
    return tinted;
}

void setSampling(pixman_image_t* image, const pixman_transform_t& transform, Sampling sampling)
{
    pixman_image_set_transform(image, &transform);
    pixman_image_set_filter(image, sampling == Sampling::Nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
}

PixmanImage opacityMask(uint8_t opacity)
{
    return opacity < 255 ? PixmanImage::solid(pixel::pack(opacity, 0, 0, 0)) : PixmanImage();
}

// The quad's texels resampled over its whole coverage, relative to the anchor, opacity applied.
std::unique_ptr<TransformedCopies::Copy> buildCopy(const QuadPlacement& place, pixman_image_t* source, pixman_image_t* opacity)
{
    Region whole(place.coverage(INT_MIN / 4, INT_MAX / 4));
    if (whole.empty())
        return nullptr;
    pixman_box32_t e = whole.extents();
    const int width = e.x2 - e.x1, height = e.y2 - e.y1;
    if (static_cast<int64_t>(width) * height * 4 > static_cast<int64_t>(TransformedCopies::kMaxBytes))
        return nullptr;
    auto copy = std::make_unique<TransformedCopies::Copy>(width, height, e.x1, e.y1);
    whole.translate(-e.x1, -e.y1);
    pixman_image_set_clip_region32(copy->image, whole.get());
    pixman_image_composite32(PIXMAN_OP_SRC, source, opacity, copy->image, e.x1, e.y1, 0, 0, 0, 0, width, height);
    pixman_image_set_clip_region32(copy->image, nullptr);
    copy->opaque = std::all_of(copy->pixels.begin(), copy->pixels.end(), [](uint32_t p) { return p >= 0xff000000u; });
    return copy;
}

// Quads narrower than this (pixels) are drawn whole: finding their transparent parts costs more
// than sampling them.
constexpr int kMinCutWidth = 64;

// The blends the span loop computes.
std::optional<SpanBlend> spanBlendFor(BlendFunc blend)
{
    auto op = pixmanOperatorFor(blend);
    if (op == PIXMAN_OP_OVER)
        return SpanBlend::Over;
    if (op == PIXMAN_OP_ADD)
        return SpanBlend::Add;
    return std::nullopt;
}

}  // namespace

bool Renderer::Impl::mayShow(const QuadPlacement& place, const Destination& d) const
{
    return !place.degenerate() && overlaps(place.bounds(), d.clip ? d.clip->extents() : surfaceBounds(*d.surface));
}

const TransformedCopies::Copy* Renderer::Impl::findCopy(const QuadCommand& quad, const QuadPlacement& place,
                                                        const TexelSource& texels, const pixman_transform_t& transform)
{
    CopyKey key{place.toPixels, place.width, place.height, quad.sourceRect, quad.sourceRotated, quad.flipX, quad.flipY,
                quad.sampling, quad.opacity, quad.texture->generation()};
    auto build = [&] {
        PixmanImage source = PixmanImage::wrap(texels.pixels, texels.width, texels.height, texels.strideBytes);
        setSampling(source.get(), transform, quad.sampling);
        return buildCopy(place, source.get(), opacityMask(quad.opacity).get());
    };
    return quad.texture->transformedCopies().find(key, build);
}

bool Renderer::Impl::beginDrawing(const Destination& d, const CoveredPixels& covered, Stats& stats)
{
    if (covered.empty()) {
        ++stats.skipped;
        return false;
    }
    ++stats.quads;
    markDrawn(d, covered.extents);
    return true;
}

bool Renderer::Impl::drawWithSpans(const QuadCommand& quad, const QuadPlacement& place, const TexelBox& area,
                                   const TexelSource& texels, const pixman_transform_t& transform, const Destination& d,
                                   Stats& stats)
{
    const auto blend = spanBlendFor(quad.blend);
    const bool plain = !quad.program && quad.color == Color3B::WHITE;
    // pixman's own scaled path is faster for plain upright quads drawn OVER at full opacity.
    const bool upright = transform.matrix[0][1] == 0 && transform.matrix[1][0] == 0;
    const bool pixmanIsFaster = upright && plain && quad.opacity == 255 && blend == SpanBlend::Over;
    if (!blend || pixmanIsFaster || !texturedSpansAvailable(texels))
        return false;
    // Where the texels are transparent these blends change nothing: those pixels are left out,
    // when rows are long enough for that to pay for working out where they are.
    std::array<HalfPlane, 8> cuts;
    int cutCount = 0;
    if (!quad.program) {
        const VisiblePart& visible = quad.texture->visibleTexels().of(*quad.texture, area, quad.sourceRect);
        if (visible.nothing) {
            ++stats.skipped;
            return true;
        }
        const pixman_box32_t bounds = place.bounds();
        if (bounds.x2 - bounds.x1 >= kMinCutWidth) {
            const Affine toTexture = quadToTexture(quad);
            for (; cutCount < visible.cutCount; ++cutCount)
                cuts[cutCount] = visible.cuts[cutCount].pulledBack(toTexture);
        }
    }
    CoveredPixels covered = cover(place, d, std::span(cuts.data(), cutCount));
    if (beginDrawing(d, covered, stats))
        drawTexturedSpans(texels, transform, -place.anchorX, -place.anchorY, {quad.color, quad.opacity, *blend, quad.sampling},
                          *d.surface, covered.boxes, covered.spanStarts);
    return true;
}

void Renderer::drawQuad(const QuadCommand& quad)
{
    Destination d = _impl->destination();
    if (!d.surface || !quad.texture || (quad.opacity == 0 && transparentSourceIsNoop(quad.blend))) {
        ++_stats.skipped;
        return;
    }
    TexelArea area = TexelArea::of(quad.sourceRect, *quad.texture);
    QuadPlacement place = QuadPlacement::make(*d.designToPixels, quad.transform, quad.size);
    if (area.empty() || !_impl->mayShow(place, d)) {
        ++_stats.skipped;
        return;
    }
    const TexelSource texels = programmedTexels(quad, area, _impl->programTexels);
    // Target pixels relative to the anchor, to texels of the source area.
    Affine toTexels = Affine{1, 0, 0, 1, -static_cast<double>(area.x), -static_cast<double>(area.y)} * quadToTexture(quad) *
                      place.toPixels.inverse();
    pixman_transform_t transform = toPixman(toTexels);
    const int dx = -place.anchorX, dy = -place.anchorY;
    const auto shift = wholePixelShift(transform);

    if (_impl->fastPaths && !shift) {
        const bool plain = !quad.program && quad.color == Color3B::WHITE;
        if (const TransformedCopies::Copy* copy = plain ? _impl->findCopy(quad, place, texels, transform) : nullptr) {
            CoveredPixels covered = _impl->cover(place, d);
            if (!_impl->beginDrawing(d, covered, _stats))
                return;
            // Drawing an opaque copy OVER is replacing: a plain copy of rows.
            BlendFunc blend = copy->opaque && pixmanOperatorFor(quad.blend) == PIXMAN_OP_OVER ? BlendFunc::DISABLE : quad.blend;
            Region region(covered.boxes);
            _impl->compositor.composite(*d.surface, region, {copy->image, dx - copy->x, dy - copy->y, nullptr}, blend, true);
            return;
        }
        if (_impl->drawWithSpans(quad, place, {area.x, area.y, area.width, area.height}, texels, transform, d, _stats))
            return;
    }

    CoveredPixels covered = _impl->cover(place, d);
    if (!_impl->beginDrawing(d, covered, _stats))
        return;
    PixmanImage source = tintedImage(texels, quad.color, _impl->tintedTexels);
    PixmanImage opacity = opacityMask(quad.opacity);
    CompositeSource composite{source.get(), dx, dy, opacity.get()};
    if (shift) {
        composite.dx += shift->first;
        composite.dy += shift->second;
    } else {
        setSampling(source.get(), transform, quad.sampling);
    }
    Region region(covered.boxes);
    _impl->compositor.composite(*d.surface, region, composite, quad.blend, _impl->fastPaths);
}

void Renderer::drawSolid(const Size& size, const AffineTransform& transform, Color4B color, BlendFunc blend)
{
    Destination d = _impl->destination();
    if (!d.surface || (color.a == 0 && transparentSourceIsNoop(blend))) {
        ++_stats.skipped;
        return;
    }
    Region area = _impl->coveredArea(QuadPlacement::make(*d.designToPixels, transform, size), d);
    if (area.empty()) {
        ++_stats.skipped;
        return;
    }
    ++_stats.quads;
    PixmanImage fill = PixmanImage::solid(pixel::premultiply(color));
    _impl->compositor.composite(*d.surface, area, {fill.get(), 0, 0, nullptr}, blend, _impl->fastPaths);
    _impl->markDrawn(d, area.extents());
}

void Renderer::drawGradient(const Size& size, const AffineTransform& transform, const Color4B corners[4])
{
    // A 2 × 2 texture stretched so that its texel centres sit on the quad's corners: bilinear
    // sampling then interpolates the corner colours across the quad.
    if (!_impl->gradientTexture)
        _impl->gradientTexture = Surface::create(2, 2);
    Surface& texture = *_impl->gradientTexture;
    const uint32_t texels[4] = {pixel::premultiply(corners[2]), pixel::premultiply(corners[3]),
                                pixel::premultiply(corners[0]), pixel::premultiply(corners[1])};
    if (std::memcmp(texture.data(), texels, sizeof texels) != 0) {
        std::memcpy(texture.data(), texels, sizeof texels);
        texture.touch();
    }
    QuadCommand quad;
    quad.texture = &texture;
    quad.sourceRect = {0.5f, 0.5f, 1.0f, 1.0f};
    quad.size = size;
    quad.transform = transform;
    drawQuad(quad);
}

void Renderer::beginClipStencil()
{
    Destination d = _impl->destination();
    if (!d.surface) {
        STAGE_LOG_WARN("renderer: clip without a target");
        return;
    }
    ClipLevel level;
    level.stencil = _impl->acquireStencil(d.surface->width(), d.surface->height());
    if (d.clip)
        level.outer = *d.clip;
    level.destination = d.surface;
    level.destinationStencil = d.stencilOwner;
    _impl->targets.back().clips.push_back(std::move(level));
}

void Renderer::beginClipContent(float alphaThreshold, bool inverted)
{
    if (_impl->targets.empty() || _impl->targets.back().clips.empty() || !_impl->targets.back().clips.back().stencil) {
        STAGE_LOG_WARN("renderer: beginClipContent without beginClipStencil");
        return;
    }
    ClipLevel& level = _impl->targets.back().clips.back();
    pixman_box32_t bounds = surfaceBounds(*level.destination);
    Region passing = level.stencilDrawn ? passingPixels(*level.stencil, level.stencilDirty, stencilAlphaLimit(alphaThreshold))
                                        : Region();
    if (inverted)
        passing = passing.inverse(bounds);
    if (level.outer)
        passing.intersect(*level.outer);
    level.region = std::move(passing);
    _impl->releaseStencil(level);
}

void Renderer::endClip()
{
    if (_impl->targets.empty() || _impl->targets.back().clips.empty()) {
        STAGE_LOG_WARN("renderer: endClip without a clip");
        return;
    }
    auto& clips = _impl->targets.back().clips;
    _impl->releaseStencil(clips.back());
    clips.pop_back();
}

}  // namespace stage
