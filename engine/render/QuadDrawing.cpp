/*
 * Draws textured quads, single, stacked or batched, onto the current destination. A quad is placed
 * as a transform from target pixels back to texels, then drawn the first way that fits: from a
 * resampled copy, with the span loop, or by pixman through the compositor. Batches gather quads
 * for the span loop in spanRun and may split them into row bands for worker threads; a quad that
 * needs another way flushes the run first, which keeps the drawing order. While calls are being
 * kept, drawQuad() and drawQuads() record instead of drawing.
 */
#include "render/Renderer.h"

#include "render/Blend.h"
#include "render/PixelMath.h"
#include "render/PixmanImage.h"
#include "render/RendererImpl.h"
#include "render/RepeatedBlend.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace stage {

namespace {

// Affine holds its columns as (a, b), (c, d) and (tx, ty), while pixman's matrix is indexed by row
// first, so b and c land across the diagonal. Entries become 16.16 fixed point, in steps of
// 1/65536.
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
    // A fraction left in the shift puts the sample points off the texel centres: a shift of 3.0
    // gives 3, one of 3.5 gives none.
    if (pixman_fixed_frac(t.matrix[0][2]) != 0 || pixman_fixed_frac(t.matrix[1][2]) != 0)
        return std::nullopt;
    return std::pair{pixman_fixed_to_int(t.matrix[0][2]), pixman_fixed_to_int(t.matrix[1][2])};
}

// The integer box of texture pixels a source rectangle touches, inside the texture.
TexelBox texelAreaOf(const Rect& r, const Surface& texture)
{
    // Clamped while still a double, so a rectangle far outside the texture cannot overflow the
    // conversion to int. It comes out with no width or height, which isEmpty() catches.
    auto clampTo = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); };
    // Rounded outwards to take in partly touched texels: from 10.25 to 19.5 gives x0 = 10 and x1 =
    // 20, ten texels wide.
    int x0 = clampTo(std::floor(r.getMinX()), texture.width()), x1 = clampTo(std::ceil(r.getMaxX()), texture.width());
    int y0 = clampTo(std::floor(r.getMinY()), texture.height()), y1 = clampTo(std::ceil(r.getMaxY()), texture.height());
    return {x0, y0, x1 - x0, y1 - y0};
}

bool isEmpty(const TexelBox& area) { return area.width <= 0 || area.height <= 0; }

// The texels a quad samples, after its program if it has one.
TexelSource programmedTexels(const QuadCommand& quad, const TexelBox& area, std::vector<uint32_t>& scratch)
{
    const Surface& texture = *quad.texture;
    // The view starts at the area's corner but keeps the texture's stride, so without a program no
    // texel is copied.
    TexelSource src{texture.row(area.y) + area.x, area.width, area.height, texture.stride(), {}};
    if (!quad.program)
        return src;
    const size_t count = static_cast<size_t>(area.width) * area.height;
    scratch.resize(count);
    // apply() works in place on one unbroken run of pixels, so the rows are packed into scratch
    // first and the texture keeps its own texels.
    for (int y = 0; y < area.height; ++y)
        std::memcpy(scratch.data() + static_cast<size_t>(y) * area.width,
                    reinterpret_cast<const uint8_t*>(src.pixels) + static_cast<size_t>(y) * src.strideBytes, area.width * 4u);
    quad.program->apply(scratch.data(), count);
    return {scratch.data(), area.width, area.height, area.width * 4, {}};
}

// pixman's view of the texels, tinted into `scratch` when the tint is not white.
PixmanImage tintedImage(const TexelSource& src, Color3B tint, std::vector<uint32_t>& scratch)
{
    // The returned image is a view of either src's pixels or scratch, so neither may be resized or
    // freed while it is in use.
    PixmanImage image = PixmanImage::wrap(src.pixels, src.width, src.height, src.strideBytes);
    if (tint == Color3B::WHITE)
        return image;
    scratch.resize(static_cast<size_t>(src.width) * src.height);
    PixmanImage tinted = PixmanImage::wrap(scratch.data(), src.width, src.height, src.width * 4);
    PixmanImage mask = PixmanImage::solid(pixel::pack(255, tint.r, tint.g, tint.b));
    // Component alpha multiplies each channel by the mask's own channel. Without it the mask's
    // alpha of 255 alone would count and the colours would stay untinted.
    pixman_image_set_component_alpha(mask.get(), 1);
    pixman_image_composite32(PIXMAN_OP_SRC, image.get(), mask.get(), tinted.get(), 0, 0, 0, 0, 0, 0, src.width, src.height);
    return tinted;
}

void setSampling(pixman_image_t* image, const pixman_transform_t& transform, Sampling sampling)
{
    pixman_image_set_transform(image, &transform);
    pixman_image_set_filter(image, sampling == Sampling::Nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // PAD repeats the edge texels, so bilinear samples at the border do not fade into transparent
    // black.
    pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
}

// Full opacity yields an empty handle, whose null image means no mask to pixman. Otherwise the
// mask's alpha alone scales the source, so its colour channels can be 0.
PixmanImage opacityMask(uint8_t opacity)
{
    return opacity < 255 ? PixmanImage::solid(pixel::pack(opacity, 0, 0, 0)) : PixmanImage();
}

// The quad's texels resampled over its whole coverage, relative to the anchor, opacity applied.
std::unique_ptr<TransformedCopies::Copy> buildCopy(const QuadPlacement& place, pixman_image_t* source, pixman_image_t* opacity)
{
    // The limits are wide enough not to cut the copy to the destination, and a quarter of the int
    // range leaves room for sums.
    Region whole(place.coverage(INT_MIN / 4, INT_MAX / 4));
    if (whole.empty())
        return nullptr;
    pixman_box32_t e = whole.extents();
    const int width = e.x2 - e.x1, height = e.y2 - e.y1;
    // Worked out in 64 bits, at 4 bytes a pixel: 40000 by 20000 pixels take 3.2 billion bytes,
    // more than an int holds. Null tells the caller to draw without a copy.
    if (static_cast<int64_t>(width) * height * 4 > static_cast<int64_t>(TransformedCopies::kMaxBytes))
        return nullptr;
    auto copy = std::make_unique<TransformedCopies::Copy>(width, height, e.x1, e.y1);
    whole.translate(-e.x1, -e.y1);
    pixman_image_set_clip_region32(copy->image, whole.get());
    // Pixel (0, 0) of the copy lies at (e.x1, e.y1) from the anchor. Sampling starts there, so the
    // transform is given the same positions as when drawing straight to the target.
    pixman_image_composite32(PIXMAN_OP_SRC, source, opacity, copy->image, e.x1, e.y1, 0, 0, 0, 0, width, height);
    pixman_image_set_clip_region32(copy->image, nullptr);
    // Alpha is the top byte, so 0xff000000 and above means alpha 255. A single pixel below that
    // makes the copy count as not opaque.
    copy->opaque = std::all_of(copy->pixels.begin(), copy->pixels.end(), [](uint32_t p) { return p >= 0xff000000u; });
    return copy;
}

// The copy of the quad's texels resampled as `transform` maps target pixels to them.
std::unique_ptr<TransformedCopies::Copy> copyOf(const QuadCommand& quad, const QuadPlacement& place, const TexelSource& texels,
                                                const pixman_transform_t& transform)
{
    // Neither tint nor program is applied here, which is why copyCanStandFor() lets through plain
    // quads only.
    PixmanImage source = PixmanImage::wrap(texels.pixels, texels.width, texels.height, texels.strideBytes);
    setSampling(source.get(), transform, quad.sampling);
    return buildCopy(place, source.get(), opacityMask(quad.opacity).get());
}

// Span runs covering fewer pixels are drawn on one thread, and batches of fewer quads placed on
// one: waking the others would cost more.
constexpr int64_t kMinPixelsForBands = 32 * 1024;
constexpr size_t kMinQuadsForThreads = 128;

// The blends the span loop computes.
std::optional<SpanBlend> spanBlendFor(BlendFunc blend)
{
    // Going by operator and not by raw factors lets a source factor of SRC_ALPHA, which is read as
    // ONE, reach the span loop too.
    auto op = pixmanOperatorFor(blend);
    if (op == PIXMAN_OP_OVER)
        return SpanBlend::Over;
    if (op == PIXMAN_OP_ADD)
        return SpanBlend::Add;
    return std::nullopt;
}

// Whether the quad shows its texels as they are: no program, no tint.
bool isPlain(const QuadCommand& quad) { return !quad.program && quad.color == Color3B::WHITE; }

// Whether a resampled copy of the quad's texels can be drawn in its place (a whole-pixel shift
// needs none: pixman copies the texels themselves).
bool copyCanStandFor(bool fastPaths, const QuadCommand& quad, const PlacedQuad& placed)
{
    return fastPaths && !placed.shift && isPlain(quad);
}

// pixman's own scaled path is faster for plain upright quads drawn OVER at full opacity.
bool pixmanIsFaster(const QuadCommand& quad, const PlacedQuad& placed)
{
    // Only the off-diagonal terms are tested, so mirrored quads count as upright too.
    const bool upright = placed.transform.matrix[0][1] == 0 && placed.transform.matrix[1][0] == 0;
    return upright && isPlain(quad) && quad.opacity == 255 && spanBlendFor(quad.blend) == SpanBlend::Over;
}

// What drawing a quad with no transparent parts to leave out starts from.
const VisiblePart kAllVisible{};

}  // namespace

// The key must hold whatever the resampled pixels depend on; tint and program are absent because
// copyCanStandFor() rules them out. The anchor is absent because the copy is relative to it, so a
// quad whose anchor alone changed finds the same copy.
const TransformedCopies::Copy* Renderer::Impl::findCopy(const QuadCommand& quad, const QuadPlacement& place,
                                                        const TexelSource& texels, const pixman_transform_t& transform)
{
    CopyKey key{place.toPixels, place.width, place.height, quad.sourceRect, quad.sourceRotated, quad.flipX, quad.flipY,
                quad.sampling, quad.opacity, quad.texture->generation()};
    return quad.texture->transformedCopies().find(key, framesDrawn, [&] { return copyOf(quad, place, texels, transform); });
}

// Counts one quad as drawn or skipped and marks its extents as drawn. Call it once per quad before
// writing pixels, and write none when it returns false; drawStack() adds the rest of its count
// itself.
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

// None when the quad cannot show on the destination. The product below reads right to left: from
// anchor-relative target pixels back to the quad, on to the texture, then shifted so that the
// area's corner is texel (0, 0), where the texel view begins. placeBatch() calls this from several
// threads at once, so it must not write shared state.
std::optional<PlacedQuad> Renderer::Impl::placeQuad(const QuadCommand& quad, const TexelBox& area, const Destination& d) const
{
    QuadPlacement place = QuadPlacement::make(*d.designToPixels, quad.transform, quad.size);
    if (!mayShow(place, d))
        return std::nullopt;
    // Target pixels relative to the anchor, to texels of the source area.
    Affine toTexels = Affine{1, 0, 0, 1, -static_cast<double>(area.x), -static_cast<double>(area.y)} * quadToTexture(quad) *
                      place.toPixels.inverse();
    pixman_transform_t transform = toPixman(toTexels);
    return PlacedQuad{place, transform, wholePixelShift(transform)};
}

// The result tells whether the quad is dealt with, not whether pixels changed: one with nothing
// visible is counted as skipped and still returns true, or the caller would go on to draw it
// through pixman.
bool Renderer::Impl::drawWithSpans(const QuadCommand& quad, const PlacedQuad& placed, const TexelBox& area,
                                   const TexelSource& texels, const Destination& d, Stats& stats)
{
    const auto blend = spanBlendFor(quad.blend);
    if (!blend || pixmanIsFaster(quad, placed) || !texturedSpansAvailable(texels))
        return false;
    // A program changes the texels, so where they show is not known.
    const VisiblePart& visible =
        quad.program ? kAllVisible : quad.texture->visibleTexels().of(*quad.texture, area, quad.sourceRect);
    if (visible.nothing) {
        ++stats.skipped;
        return true;
    }
    std::array<HalfPlane, 8> cuts;
    const int cutCount = spanCuts(placed, area, visible, cuts);
    const CoveredPixels covered = cover(placed.place, d, scratch, std::span(cuts.data(), cutCount));
    // Subtracting the anchor turns target pixels into the anchor-relative positions the transform
    // expects.
    if (beginDrawing(d, covered, stats))
        drawTexturedSpans(texels, placed.transform, -placed.place.anchorX, -placed.place.anchorY,
                          {quad.color, quad.opacity, *blend, quad.sampling}, *d.surface, covered.boxes);
    return true;
}

int Renderer::Impl::spanCuts(const PlacedQuad& placed, const TexelBox& area, const VisiblePart& visible, std::array<HalfPlane, 8>& cuts)
{
    // Where the texels are transparent these blends change nothing: those pixels are left out.
    // The cuts are taken to target pixels by the very transform the span loop samples with.
    const auto& m = placed.transform.matrix;
    // Turns fixed-point entries back into doubles, so 32768 becomes 0.5. Adding area.x and area.y
    // then leads from the area's texels to those of the whole texture, in which the cuts are
    // given.
    constexpr double kFixed = 1.0 / pixman_fixed_1;
    const Affine toTexture{m[0][0] * kFixed, m[1][0] * kFixed, m[0][1] * kFixed, m[1][1] * kFixed, m[0][2] * kFixed + area.x,
                           m[1][2] * kFixed + area.y};
    // The array has room for eight cuts, so cutCount must not exceed that.
    for (int i = 0; i < visible.cutCount; ++i)
        cuts[i] = visible.cuts[i].pulledBack(toTexture);
    return visible.cutCount;
}

// Null means the quad has to be drawn from its texels; drawPlaced() and drawStack() both accept
// it.
const TransformedCopies::Copy* Renderer::Impl::restingCopy(const QuadCommand& quad, const PlacedQuad& placed,
                                                           const TexelSource& texels)
{
    return copyCanStandFor(fastPaths, quad, placed) ? findCopy(quad, placed.place, texels, placed.transform) : nullptr;
}

// Tries the copy, then the span loop, then pixman with tint and opacity applied. The program is
// not run here, so `texels` must have been through it already. `area` matters to the span loop
// alone, which is why drawStack() can pass an empty one along with a copy.
void Renderer::Impl::drawPlaced(const QuadCommand& quad, const PlacedQuad& placed, const TexelBox& area, const TexelSource& texels,
                                const TransformedCopies::Copy* copy, const Destination& d, Stats& stats)
{
    const QuadPlacement& place = placed.place;
    const int dx = -place.anchorX, dy = -place.anchorY;
    if (copy) {
        CoveredPixels covered = cover(place, d, scratch);
        if (!beginDrawing(d, covered, stats))
            return;
        // Drawing an opaque copy OVER is replacing: a plain copy of rows.
        BlendFunc blend = copy->opaque && pixmanOperatorFor(quad.blend) == PIXMAN_OP_OVER ? BlendFunc::DISABLE : quad.blend;
        Region region(covered.boxes);
        // The copy starts at (copy->x, copy->y) from the anchor. With the anchor at column 100 and
        // copy->x at -3, target column 97 reads column 97 - 100 + 3 = 0 of the copy. Opacity is
        // already in its pixels, so there is no mask.
        compositor.composite(*d.surface, region, {copy->image, dx - copy->x, dy - copy->y, nullptr}, blend, true);
        return;
    }
    if (fastPaths && !placed.shift && drawWithSpans(quad, placed, area, texels, d, stats))
        return;

    CoveredPixels covered = cover(place, d, scratch);
    if (!beginDrawing(d, covered, stats))
        return;
    PixmanImage source = tintedImage(texels, quad.color, tintedTexels);
    PixmanImage opacity = opacityMask(quad.opacity);
    CompositeSource composite{source.get(), dx, dy, opacity.get()};
    // A whole-pixel shift goes into the source offset, and the image gets no transform or filter:
    // pixman then reads texels one to one. Otherwise the transform carries the whole mapping.
    if (placed.shift) {
        composite.dx += placed.shift->first;
        composite.dy += placed.shift->second;
    } else {
        setSampling(source.get(), placed.transform, quad.sampling);
    }
    Region region(covered.boxes);
    compositor.composite(*d.surface, region, composite, quad.blend, fastPaths);
}

// Blends the quad `times` times in one go. False means nothing was drawn or counted, and
// drawQuadTimes() then draws the quads one after another.
bool Renderer::Impl::drawStack(const QuadCommand& quad, const PlacedQuad& placed, const TexelSource& texels,
                               const TransformedCopies::Copy* copy, int times, const Destination& d, Stats& stats)
{
    const auto op = pixmanOperatorFor(quad.blend);
    if (!copyCanStandFor(fastPaths, quad, placed) || (op != PIXMAN_OP_OVER && op != PIXMAN_OP_ADD) || !repeatedBlendAvailable())
        return false;
    std::unique_ptr<TransformedCopies::Copy> own;
    // Without a kept copy one is made for this call. `own` holds it and has to live until the
    // blending below is done.
    if (!copy) {
        own = copyOf(quad, placed.place, texels, placed.transform);
        if (!own)
            return false;
        copy = own.get();
    }
    // An opaque copy drawn OVER replaces what is under it: once is as many times.
    if (copy->opaque && op == PIXMAN_OP_OVER) {
        drawPlaced(quad, placed, {}, texels, copy, d, stats);
        stats.quads += times - 1;
        return true;
    }
    const CoveredPixels covered = cover(placed.place, d, scratch);
    if (!beginDrawing(d, covered, stats)) {
        // beginDrawing() has counted one quad of the stack, so the others are added here: a stack
        // of 5 with nothing to cover gives 1 + 4 skipped.
        stats.skipped += times - 1;
        return true;
    }
    stats.quads += times - 1;
    blendRepeatedly(copy->pixels.data(), copy->width, -placed.place.anchorX - copy->x, -placed.place.anchorY - copy->y,
                    op == PIXMAN_OP_OVER ? SpanBlend::Over : SpanBlend::Add, times, *d.surface, covered.boxes);
    return true;
}

void Renderer::drawQuad(const QuadCommand& quad)
{
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addQuad(quad, _impl->keptTargetToPixels());
        return;
    }
    drawQuadTimes(quad, 1);
}

// Unlike drawQuad() this does not check keepingCalls(), so it draws at once. The placement, the
// programmed texels and the copy are worked out once and shared by all the passes.
void Renderer::drawQuadTimes(const QuadCommand& quad, int times)
{
    Destination d = _impl->destination();
    // Opacity 0 is not enough to skip a quad: under a replacing blend such as (ONE, ZERO) a
    // transparent source still clears the pixels.
    if (!d.surface || !quad.texture || (quad.opacity == 0 && transparentSourceIsNoop(quad.blend))) {
        _stats.skipped += times;
        return;
    }
    const TexelBox area = texelAreaOf(quad.sourceRect, *quad.texture);
    const std::optional<PlacedQuad> placed = isEmpty(area) ? std::nullopt : _impl->placeQuad(quad, area, d);
    if (!placed) {
        _stats.skipped += times;
        return;
    }
    // With a program these texels lie in programTexels, which must stay untouched until the last
    // pass is drawn.
    const TexelSource texels = programmedTexels(quad, area, _impl->programTexels);
    const TransformedCopies::Copy* copy = _impl->restingCopy(quad, *placed, texels);
    if (times > 1 && _impl->drawStack(quad, *placed, texels, copy, times, d, _stats))
        return;
    for (int i = 0; i < times; ++i)
        _impl->drawPlaced(quad, *placed, area, texels, copy, d, _stats);
}

// Gathers what the quads of a batch share when the span loop can draw them; none sends drawQuads()
// back to one drawQuad() per quad. The texels are the texture's own, since drawQuads() sets no
// program.
std::optional<SpanTexels> Renderer::Impl::batchSpans(const QuadCommand& quad, const Destination& d)
{
    const auto blend = spanBlendFor(quad.blend);
    if (!d.surface || !quad.texture || !fastPaths || !blend)
        return std::nullopt;
    const TexelBox area = texelAreaOf(quad.sourceRect, *quad.texture);
    if (isEmpty(area))
        return std::nullopt;
    const Surface& texture = *quad.texture;
    TexelSource texels{texture.row(area.y) + area.x, area.width, area.height, texture.stride(), {}};
    if (!texturedSpansAvailable(texels))
        return std::nullopt;
    texels.blocks = texture.texelBlocks().of(texture, area);
    return SpanTexels{area, texels, *blend, texture.visibleTexels().of(texture, area, quad.sourceRect)};
}

BandWorkers& Renderer::Impl::bandWorkers()
{
    // The pool is made on first use and made again once the thread count differs; setThreads()
    // itself only stores the number.
    if (!workers || workers->threads() != threads)
        workers = std::make_unique<BandWorkers>(threads);
    return *workers;
}

void Renderer::Impl::placeBatch(const QuadBatch& batch, const QuadCommand& shared, const TexelBox& area, const Destination& d)
{
    const size_t count = batch.quads.size();
    placements.resize(count);
    // Each chunk changes its own copy of the quad and writes its own entries of placements. The
    // vector has its full size before the threads start, so it does not move under them.
    auto place = [&](size_t first, size_t end) {
        QuadCommand quad = shared;
        for (size_t i = first; i < end; ++i) {
            quad.transform = batch.quads[i].transform;
            quad.size = batch.quads[i].size;
            placements[i] = placeQuad(quad, area, d);
        }
    };
    const int chunks = threads > 1 && count >= kMinQuadsForThreads ? threads : 1;
    if (chunks == 1) {
        place(0, count);
        return;
    }
    // Neighbouring chunks share a bound, so no quad is missed or placed twice: 130 quads in 4
    // chunks split at 32, 65 and 97.
    bandWorkers().run(chunks, [&](int i) { place(count * i / chunks, count * (i + 1) / chunks); });
}

// Adds the quad to spanRun or draws it at once. Calls must follow the batch's order, and
// drawSpanRun() must come after the last one, or the quads still gathered stay undrawn.
void Renderer::Impl::drawBatched(const QuadCommand& quad, const std::optional<PlacedQuad>& placed, const SpanTexels& span,
                                 const Destination& d, Stats& stats)
{
    if (quad.opacity == 0 || !placed) {  // both blends of the span loop leave the pixels as they are
        ++stats.skipped;
        return;
    }
    const TransformedCopies::Copy* copy = restingCopy(quad, *placed, span.texels);
    if (copy || placed->shift || pixmanIsFaster(quad, *placed)) {
        // Drawn another way, on top of the quads gathered so far.
        drawSpanRun(span, d, stats);
        drawPlaced(quad, *placed, span.area, span.texels, copy, d, stats);
        return;
    }
    if (span.visible.nothing) {
        ++stats.skipped;
        return;
    }
    std::array<HalfPlane, 8> cuts;
    const int cutCount = spanCuts(*placed, span.area, span.visible, cuts);
    spanRun.add({placed->place, placed->transform, {quad.color, quad.opacity, span.blend, quad.sampling}}, std::span(cuts.data(), cutCount));
}

void Renderer::Impl::drawSpanRun(const SpanTexels& span, const Destination& d, Stats& stats)
{
    if (spanRun.empty())
        return;
    const std::vector<SpanRun::Quad>& quads = spanRun.quads();
    const int bandCount = threads > 1 && spanRun.pixels() >= kMinPixelsForBands ? threads : 1;
    const std::vector<RowBand> bands = spanRun.bands(bandCount, d.surface->height());
    // Grown before the workers start, as resizing would move the entries they use. It is not
    // shrunk, so it may hold more entries than there are bands, and the loops below go by
    // bands.size().
    if (bandWork.size() < bands.size())
        bandWork.resize(bands.size());
    // Each band finds its rows of every quad and draws them; which quads showed is gathered after.
    auto drawBand = [&](int b) {
        // Each band has its own scratch, flags and extents and keeps to its own rows. It takes the
        // quads in the order they were added, so overlapping ones blend as they would on one
        // thread.
        BandWork& work = bandWork[b];
        work.drawn.assign(quads.size(), false);
        // Inside-out extents are the neutral start for a union: the first covered box replaces
        // them, and a band that drew nothing adds nothing.
        work.extents = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (size_t i = 0; i < quads.size(); ++i) {
            const SpanRun::Quad& q = quads[i];
            const CoveredPixels covered = cover(q.place, d, work.scratch, spanRun.cutsOf(q), bands[b]);
            if (covered.empty())
                continue;
            work.drawn[i] = true;
            work.extents = unite(work.extents, covered.extents);
            drawTexturedSpans(span.texels, q.transform, -q.place.anchorX, -q.place.anchorY, q.shading, *d.surface,
                              covered.boxes);
        }
    };
    if (bands.size() > 1) {
        bandWorkers().run(static_cast<int>(bands.size()), drawBand);
    } else {
        drawBand(0);
    }
    pixman_box32_t extents = bandWork[0].extents;
    for (size_t b = 1; b < bands.size(); ++b)
        extents = unite(extents, bandWork[b].extents);
    int drawn = 0;
    // A quad crossing several bands counts once: as drawn if one of them showed it, else as
    // skipped.
    for (size_t i = 0; i < quads.size(); ++i) {
        bool shown = false;
        for (size_t b = 0; b < bands.size(); ++b)
            shown = shown || bandWork[b].drawn[i];
        drawn += shown;
    }
    stats.quads += drawn;
    // With nothing drawn the extents are still inside out and must not be marked.
    stats.skipped += static_cast<int>(quads.size()) - drawn;
    if (drawn > 0)
        markDrawn(d, extents);
    spanRun.clear();
}

void Renderer::drawQuads(const QuadBatch& batch)
{
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addBatch(batch, _impl->keptTargetToPixels());
        return;
    }
    QuadCommand quad;
    quad.texture = batch.texture;
    quad.sourceRect = batch.sourceRect;
    quad.blend = batch.blend;
    quad.sampling = batch.sampling;
    const Destination d = _impl->destination();
    const std::optional<SpanTexels> span = _impl->batchSpans(quad, d);
    if (!span) {
        // Goes quad by quad through drawQuad(), which also does the counting when there is no
        // surface or texture.
        for (const QuadBatch::Quad& q : batch.quads) {
            quad.transform = q.transform, quad.size = q.size, quad.color = q.color, quad.opacity = q.opacity;
            drawQuad(quad);
        }
        return;
    }
    // All placements are ready before the first quad is drawn; the drawing itself then follows the
    // batch's order.
    _impl->placeBatch(batch, quad, span->area, d);
    for (size_t i = 0; i < batch.quads.size(); ++i) {
        const QuadBatch::Quad& q = batch.quads[i];
        quad.transform = q.transform, quad.size = q.size, quad.color = q.color, quad.opacity = q.opacity;
        _impl->drawBatched(quad, _impl->placements[i], *span, d, _stats);
    }
    // Draws the quads gathered since the last flush.
    _impl->drawSpanRun(*span, d, _stats);
}

// Zero and negative counts become 1, which keeps the work on the calling thread.
void Renderer::setThreads(int threads) { _impl->threads = std::max(1, threads); }

int Renderer::threads() const { return _impl->threads; }

}  // namespace stage
