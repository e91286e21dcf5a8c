/*
 * Carries out drawing calls on the innermost target, inside its clips. Each drawing or clip method
 * first checks whether calls are being kept; if so it only records itself, and popping the target
 * replays the recording through the same methods, limited to what changed since the last frame.
 * When drawing for real, a method asks for the current destination, which is the target's surface
 * or a stencil under construction, works out the covered pixels and then reports the box it drew.
 * Those reports expire caches and tell the clip code which part of a stencil to read and wipe.
 */
#include "render/Renderer.h"

#include "core/Log.h"
#include "render/Blend.h"
#include "render/PixelMath.h"
#include "render/PixmanImage.h"
#include "render/RendererImpl.h"
#include "render/StencilMask.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace stage {

namespace {
// With 64 boxes each is kept; with 65 the box around them all is redrawn instead.
constexpr size_t kMaxChangedBoxes = 64;
}  // namespace

// With a source of all zeros, OVER and OUT_REVERSE keep the destination times 1 - 0, ADD adds
// nothing and DST ignores the source. A blend without a pixman operator counts as having an
// effect, so it is drawn.
bool transparentSourceIsNoop(BlendFunc blend)
{
    auto op = pixmanOperatorFor(blend);
    return op && (*op == PIXMAN_OP_OVER || *op == PIXMAN_OP_ADD || *op == PIXMAN_OP_OUT_REVERSE || *op == PIXMAN_OP_DST);
}

// A clip level has two phases, told apart by its stencil. While it holds one, drawing goes there
// unclipped; once beginClipContent() has released it, drawing goes to the surface the clip was
// opened on, inside the clip's region. The returned pointers refer into the target stack, so they
// last only until targets or clips change.
Destination Renderer::Impl::destination()
{
    if (targets.empty())
        return {};
    TargetLevel& level = targets.back();
    const AffineTransform* toPixels = &level.target->designToPixels();
    if (level.clips.empty())
        return {level.target->surface(), level.limit ? &*level.limit : nullptr, toPixels, -1};
    int top = static_cast<int>(level.clips.size()) - 1;
    ClipLevel& clip = level.clips[top];
    if (clip.stencil)
        return {clip.stencil.get(), nullptr, toPixels, top};
    return {clip.destination, &*clip.region, toPixels, clip.destinationStencil};
}

// The box must take in every pixel written: for a stencil, beginClipContent() reads and
// releaseStencil() wipes only the united boxes. The first box replaces the old value, which may be
// left from nothing drawn.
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
    // Copied before the erase, which drops the pool's own reference to the surface.
    RefPtr<Surface> stencil = *it;
    freeStencils.erase(it);
    return stencil;
}

// Does nothing when the stencil is already gone, so endClip() and popTarget() can call it whether
// or not the clip reached its content phase.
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

Region Renderer::Impl::coveredArea(const QuadPlacement& place, const Destination& d, RowBand rows) const
{
    pixman_box32_t limit = d.clip ? d.clip->extents() : surfaceBounds(*d.surface);
    limit.y1 = std::max(limit.y1, rows.begin), limit.y2 = std::min(limit.y2, rows.end);
    if (place.degenerate() || !overlaps(place.bounds(), limit))
        return {};
    // Coverage counts rows from the anchor: with limit.y1 = 100 and anchorY = 90 it starts at row
    // 10, and the translation brings the boxes back to target pixels. It bounds rows only, so
    // columns are cut by the intersections that follow.
    Region area(place.coverage(limit.y1 - place.anchorY, limit.y2 - place.anchorY));
    area.translate(place.anchorX, place.anchorY);
    area.intersect(surfaceBounds(*d.surface));
    if (d.clip)
        area.intersect(*d.clip);
    return area;
}

// A clip of one box is applied while the spans are made, without building a region; other clips,
// empty ones included, go through coveredArea(). That path ignores the cuts, which is allowed
// because they only spare pixels that cannot show. The result is a view into `scratch` and lasts
// until that is used again.
CoveredPixels Renderer::Impl::cover(const QuadPlacement& place, const Destination& d, CoverScratch& scratch,
                                    std::span<const HalfPlane> cuts, RowBand rows) const
{
    const bool rectangular = !d.clip || d.clip->boxes().size() == 1;
    if (!rectangular) {
        scratch.clipped = coveredArea(place, d, rows);
        return {scratch.clipped.boxes(), scratch.clipped.extents()};
    }
    pixman_box32_t limit = surfaceBounds(*d.surface);
    if (d.clip) {
        const pixman_box32_t clip = d.clip->extents();
        limit = {std::max(limit.x1, clip.x1), std::max(limit.y1, clip.y1), std::min(limit.x2, clip.x2), std::min(limit.y2, clip.y2)};
    }
    limit.y1 = std::max(limit.y1, rows.begin), limit.y2 = std::min(limit.y2, rows.end);
    // A degenerate quad covers nothing: its coverage says so.
    if (!overlaps(place.bounds(), limit))
        return {};
    const QuadPlacement::Within within = place.coverageWithin(limit, scratch.boxes, cuts);
    return {std::span(scratch.boxes.data(), within.count), within.extents};
}

// A cheap test on bounding boxes: false means nothing can be covered, while true may still turn
// out to cover no pixel.
bool Renderer::Impl::mayShow(const QuadPlacement& place, const Destination& d) const
{
    return !place.degenerate() && overlaps(place.bounds(), d.clip ? d.clip->extents() : surfaceBounds(*d.surface));
}

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::setFastPathsEnabled(bool enabled) { _impl->fastPaths = enabled; }

void Renderer::setPartialRedraw(bool enabled)
{
    _impl->redraw.enabled = enabled;
    redrawWholeScreen();
}

// A null lastTarget matches no target in finishKeptFrame(), so the next comparison is skipped and
// the frame is drawn without a limit.
void Renderer::redrawWholeScreen() { _impl->redraw.lastTarget = nullptr; }

void Renderer::pushTarget(RenderTarget* target)
{
    if (!target) {
        STAGE_LOG_WARN("renderer: pushTarget(null) ignored");
        return;
    }
    PartialRedraw& redraw = _impl->redraw;
    // Drawing into a picture the kept calls sample would change what they show.
    if (redraw.level >= 0 && redraw.current.samples(target->surface()))
        stopKeepingCalls();
    // Worked out before the push, since only an outermost target is kept; that is also why its
    // level is 0.
    const bool keep = redraw.enabled && _impl->targets.empty() && target->isScreen();
    _impl->targets.push_back({target, {}, {}});
    if (keep) {
        redraw.level = 0;
        redraw.current.clear();
    }
}

// Replays through the public drawing methods onto the innermost target. Both callers set
// redraw.level to -1 first, so that these methods draw instead of recording the calls again. The
// limit reaches them through destination(), and clips opened during the replay inherit it as their
// outer region.
void Renderer::drawKeptCalls(const FrameRecording& calls, const Region* limit)
{
    TargetLevel& level = _impl->targets.back();
    if (limit)
        level.limit = *limit;
    const std::span<const pixman_box32_t> boxes = limit ? limit->boxes() : std::span<const pixman_box32_t>();
    const pixman_box32_t extents = limit ? limit->extents() : pixman_box32_t{};
    const auto inLimit = [&](const pixman_box32_t& bounds) {
        return !limit || (overlaps(extents, bounds) &&
                          std::any_of(boxes.begin(), boxes.end(), [&](const pixman_box32_t& box) { return overlaps(box, bounds); }));
    };
    const bool nothingChanged = limit && limit->empty();
    for (size_t i = 0; i < calls.calls().size(); ++i) {
        const DrawCall& call = calls.calls()[i];
        // Clip brackets run even when other calls are left out, because later calls depend on the
        // clip they open or close. Only when nothing at all changed are they passed over too.
        if (nothingChanged || (!call.isClipBracket() && !inLimit(call.bounds))) {
            _stats.skipped += calls.quadCount(call);
            continue;
        }
        switch (call.kind) {
        case DrawCall::Kind::Clear: clear(call.colors[0]); break;
        case DrawCall::Kind::Quad: {
            // The same quad drawn several times in a row is blended on at once: each pixel is
            // read and written once.
            const size_t stack = calls.stackFrom(i);
            drawQuadTimes(call.quad, static_cast<int>(stack));
            // The loop adds one more: a stack of 3 found at i = 5 leaves i at 7, and the next call
            // looked at is 8.
            i += stack - 1;
            break;
        }
        case DrawCall::Kind::Batch: drawQuads(calls.batch(call)); break;
        case DrawCall::Kind::Solid: drawSolid(call.quad.size, call.quad.transform, call.colors[0], call.quad.blend); break;
        case DrawCall::Kind::Gradient: drawGradient(call.quad.size, call.quad.transform, call.colors); break;
        case DrawCall::Kind::ClipStencil: beginClipStencil(); break;
        case DrawCall::Kind::ClipContent: beginClipContent(call.alphaThreshold, call.inverted); break;
        case DrawCall::Kind::EndClip: endClip(); break;
        }
    }
    level.limit.reset();
}

// Replay draws on the back of the target stack, so levels above the kept one are set aside and put
// back in order. The rest of the frame then goes straight to the surface, and lastTarget is
// cleared because no complete recording of this frame will exist to compare the next one with.
void Renderer::stopKeepingCalls()
{
    PartialRedraw& redraw = _impl->redraw;
    std::vector<TargetLevel>& targets = _impl->targets;
    // The kept target may lie under offscreen ones: it is drawn on as the innermost meanwhile.
    const auto above = targets.begin() + redraw.level + 1;
    std::vector<TargetLevel> offscreen(std::make_move_iterator(above), std::make_move_iterator(targets.end()));
    targets.erase(above, targets.end());
    redraw.level = -1;
    drawKeptCalls(redraw.current, nullptr);
    std::move(offscreen.begin(), offscreen.end(), std::back_inserter(targets));
    redraw.current.clear();
    redraw.lastTarget = nullptr;
}

// `changed` stays unset, meaning a full redraw, if the target differs, its pixels were touched
// since, or the two recordings cannot be compared. An empty region is different: it means that
// nothing needs drawing.
void Renderer::finishKeptFrame()
{
    PartialRedraw& redraw = _impl->redraw;
    RenderTarget* target = _impl->targets.back().target.get();
    std::optional<Region> changed;
    if (redraw.lastTarget == target && target->surface()->generation() == redraw.lastGeneration) {
        if (auto boxes = FrameRecording::changedPixels(redraw.previous, redraw.current)) {
            changed = Region(*boxes);
            // Every kept call is tested against the boxes: many small ones cost more than they save.
            if (changed->boxes().size() > kMaxChangedBoxes)
                changed = Region(changed->extents());
        }
    }
    redraw.level = -1;
    drawKeptCalls(redraw.current, changed ? &*changed : nullptr);
    // This frame becomes the one to compare with; the older recording is cleared when pushTarget()
    // next starts keeping.
    std::swap(redraw.previous, redraw.current);
    redraw.lastTarget = target;
    // Read after the replay, as drawing itself renews the generation.
    redraw.lastGeneration = target->surface()->generation();
}

void Renderer::popTarget()
{
    if (_impl->targets.empty()) {
        STAGE_LOG_WARN("renderer: popTarget without a target");
        return;
    }
    // Must come before the clip check: the replay is what opens the kept clips on this level, so
    // any left open are found and their stencils released below.
    if (_impl->keepingCalls())
        finishKeptFrame();
    TargetLevel& level = _impl->targets.back();
    if (!level.clips.empty())
        STAGE_LOG_WARN("renderer: target popped inside %zu open clip(s)", level.clips.size());
    for (ClipLevel& clip : level.clips)
        _impl->releaseStencil(clip);
    _impl->targets.pop_back();
    if (_impl->targets.empty())
        ++_impl->framesDrawn;
}

RenderTarget* Renderer::currentTarget() const
{
    return _impl->targets.empty() ? nullptr : _impl->targets.back().target.get();
}

void Renderer::clear(Color4B color)
{
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addClear(color, surfaceBounds(*currentTarget()->surface()));
        return;
    }
    Destination d = _impl->destination();
    if (!d.surface)
        return;
    Region area = d.clip ? *d.clip : Region(surfaceBounds(*d.surface));
    if (area.empty())
        return;
    PixmanImage fill = PixmanImage::solid(pixel::premultiply(color));
    // The fill is composited over the whole surface and the clip region confines it. The region
    // stays set on the image, so it has to be removed afterwards or later drawing would be
    // confined too.
    pixman_image_set_clip_region32(d.surface->pixmanImage(), area.get());
    pixman_image_composite32(PIXMAN_OP_SRC, fill.get(), nullptr, d.surface->pixmanImage(), 0, 0, 0, 0, 0, 0,
                             d.surface->width(), d.surface->height());
    pixman_image_set_clip_region32(d.surface->pixmanImage(), nullptr);
    _impl->markDrawn(d, area.extents());
}

void Renderer::drawSolid(const Size& size, const AffineTransform& transform, Color4B color, BlendFunc blend)
{
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addSolid(size, transform, color, blend, _impl->keptTargetToPixels());
        return;
    }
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
    // Kept as a gradient: the quad below samples a texture that the next gradient rewrites.
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addGradient(size, transform, corners, _impl->keptTargetToPixels());
        return;
    }
    // A 2 × 2 texture stretched so that its texel centres sit on the quad's corners: bilinear
    // sampling then interpolates the corner colours across the quad.
    if (!_impl->gradientTexture)
        _impl->gradientTexture = Surface::create(2, 2);
    Surface& texture = *_impl->gradientTexture;
    // Texture rows run top-down while the corners start at the bottom left, so the top pair, 2 and
    // 3, comes first.
    const uint32_t texels[4] = {pixel::premultiply(corners[2]), pixel::premultiply(corners[3]),
                                pixel::premultiply(corners[0]), pixel::premultiply(corners[1])};
    // An unchanged gradient keeps the texture's generation, so pixels cached from it stay valid.
    if (std::memcmp(texture.data(), texels, sizeof texels) != 0) {
        std::memcpy(texture.data(), texels, sizeof texels);
        texture.touch();
    }
    QuadCommand quad;
    quad.texture = &texture;
    // Spans 0.5 to 1.5, the two texel centres: halfway across the quad the sample lies at 1.0 and
    // takes half of each colour.
    quad.sourceRect = {0.5f, 0.5f, 1.0f, 1.0f};
    quad.size = size;
    quad.transform = transform;
    drawQuad(quad);
}

void Renderer::beginClipStencil()
{
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addClipStencil();
        return;
    }
    Destination d = _impl->destination();
    if (!d.surface) {
        STAGE_LOG_WARN("renderer: clip without a target");
        return;
    }
    ClipLevel level;
    level.stencil = _impl->acquireStencil(d.surface->width(), d.surface->height());
    // Copied, because d.clip points into the level's state and the push below may move the clips.
    // Inside a stencil under construction there is no clip, so `outer` stays unset.
    if (d.clip)
        level.outer = *d.clip;
    level.destination = d.surface;
    // Remembers which enclosing stencil, if any, this clip's content will be drawn into, so that
    // markDrawn() can grow that stencil's dirty box.
    level.destinationStencil = d.stencilOwner;
    _impl->targets.back().clips.push_back(std::move(level));
}

void Renderer::beginClipContent(float alphaThreshold, bool inverted)
{
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addClipContent(alphaThreshold, inverted);
        return;
    }
    if (_impl->targets.empty() || _impl->targets.back().clips.empty() || !_impl->targets.back().clips.back().stencil) {
        STAGE_LOG_WARN("renderer: beginClipContent without beginClipStencil");
        return;
    }
    ClipLevel& level = _impl->targets.back().clips.back();
    pixman_box32_t bounds = surfaceBounds(*level.destination);
    // Pixels outside the dirty box are still transparent and need no scan. A stencil with nothing
    // drawn lets nothing pass or, inverted, everything within the bounds.
    Region passing = level.stencilDrawn ? passingPixels(*level.stencil, level.stencilDirty, stencilAlphaLimit(alphaThreshold))
                                        : Region();
    // Inverting comes before the outer clip. With columns 0-100, an outer clip of 20-60 and a
    // stencil of 30-40, this gives 20-30 and 40-60; the other order would let 0-30 and 40-100
    // through.
    if (inverted)
        passing = passing.inverse(bounds);
    if (level.outer)
        passing.intersect(*level.outer);
    level.region = std::move(passing);
    // Released only after its pixels were read. This also clears level.stencil, which switches
    // destination() to the content phase.
    _impl->releaseStencil(level);
}

void Renderer::endClip()
{
    if (_impl->keepingCalls()) {
        _impl->redraw.current.addEndClip();
        return;
    }
    if (_impl->targets.empty() || _impl->targets.back().clips.empty()) {
        STAGE_LOG_WARN("renderer: endClip without a clip");
        return;
    }
    auto& clips = _impl->targets.back().clips;
    // Still holds a stencil if the content phase was not reached; it must return to the pool
    // before the level that records its dirty box is dropped.
    _impl->releaseStencil(clips.back());
    clips.pop_back();
}

}  // namespace stage
