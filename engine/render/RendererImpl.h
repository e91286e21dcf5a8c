#pragma once
// The renderer's state and the steps its drawing calls share: the target and clip stacks, where
// drawing goes, which pixels a quad covers. Renderer.cpp keeps the targets, clips and solids;
// QuadDrawing.cpp draws textured quads.

#include "render/BandWorkers.h"
#include "render/Compositor.h"
#include "render/FrameRecording.h"
#include "render/QuadGeometry.h"
#include "render/Region.h"
#include "render/Renderer.h"
#include "render/SpanRun.h"
#include "render/TexturedSpans.h"
#include "render/TransformedCopies.h"
#include "render/VisibleTexels.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace stage {

inline pixman_box32_t surfaceBounds(const Surface& s) { return {0, 0, s.width(), s.height()}; }

inline bool overlaps(const pixman_box32_t& a, const pixman_box32_t& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

inline pixman_box32_t unite(const pixman_box32_t& a, const pixman_box32_t& b)
{
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// Blends for which a fully transparent source changes nothing.
bool transparentSourceIsNoop(BlendFunc blend);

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
    std::optional<Region> limit;  // where drawing may change pixels, when not everywhere
};

// What partial redraw keeps between frames.
struct PartialRedraw {
    bool enabled = false;
    int level = -1;  // the target level whose calls are being kept; -1 when none
    FrameRecording previous, current;
    RefPtr<RenderTarget> lastTarget;  // the target `previous` was drawn on, if it is still whole
    uint64_t lastGeneration = 0;      // its surface's generation once that frame was drawn
};

// Where drawing goes now.
struct Destination {
    Surface* surface = nullptr;
    Region* clip = nullptr;  // none: the whole surface
    const AffineTransform* designToPixels = nullptr;
    int stencilOwner = -1;  // the clip whose stencil is being drawn into, if any
};

// The pixels of a quad that are drawn, as sorted boxes (a row of it may have an empty one);
// pixman paths make a Region of them, which drops the empty ones.
struct CoveredPixels {
    std::span<const pixman_box32_t> boxes;
    pixman_box32_t extents{0, 0, 0, 0};
    bool empty() const { return boxes.empty(); }
};

// Buffers for finding the pixels a quad covers: one for each thread finding them.
struct CoverScratch {
    std::vector<pixman_box32_t> boxes;
    Region clipped;
};

// A quad on the destination: where it lands, and its target pixels (relative to the anchor) to
// texels of its texture area.
struct PlacedQuad {
    QuadPlacement place;
    pixman_transform_t transform;
    std::optional<std::pair<int, int>> shift;  // when the transform only moves by whole pixels
};

// What the span loop draws a quad's texels with.
struct SpanTexels {
    TexelBox area;
    TexelSource texels;
    SpanBlend blend = SpanBlend::Over;
    VisiblePart visible;
};

struct Renderer::Impl {
    std::vector<TargetLevel> targets;
    std::vector<RefPtr<Surface>> freeStencils;
    std::vector<uint32_t> programTexels, tintedTexels;
    CoverScratch scratch;  // the drawing thread's
    RefPtr<Surface> gradientTexture;
    Compositor compositor;
    bool fastPaths = true;
    int threads = BandWorkers::suggestedThreads();
    std::unique_ptr<BandWorkers> workers;  // made by bandWorkers() for the first job big enough
    SpanRun spanRun;
    // What each band of a span run works with and found.
    struct BandWork {
        CoverScratch scratch;
        std::vector<bool> drawn;  // which quads of the run had pixels in the band
        pixman_box32_t extents;
    };
    std::vector<BandWork> bandWork;
    std::vector<std::optional<PlacedQuad>> placements;  // of the batch being drawn
    PartialRedraw redraw;
    uint64_t framesDrawn = 0;  // outermost targets popped: what tells a resting quad from a moving one

    // Whether drawing calls are kept rather than drawn now.
    bool keepingCalls() const { return redraw.level >= 0 && redraw.level == static_cast<int>(targets.size()) - 1; }
    const AffineTransform& keptTargetToPixels() const { return targets[static_cast<size_t>(redraw.level)].target->designToPixels(); }

    Destination destination();
    void markDrawn(const Destination& d, const pixman_box32_t& box);
    RefPtr<Surface> acquireStencil(int width, int height);
    void releaseStencil(ClipLevel& level);
    // The pixels of `place` that are drawn: inside the surface, the clip and `rows`. Empty when none.
    Region coveredArea(const QuadPlacement& place, const Destination& d, RowBand rows = {}) const;
    // The same as boxes, without region work when the clip is a rectangle or absent, and then
    // inside `cuts` (quad space) too. In `scratch`, valid until its next use.
    CoveredPixels cover(const QuadPlacement& place, const Destination& d, CoverScratch& scratch, std::span<const HalfPlane> cuts = {},
                        RowBand rows = {}) const;
    // Whether any of `place` may land on the destination (a quick test before finer work).
    bool mayShow(const QuadPlacement& place, const Destination& d) const;
    // The worker threads, `threads` of them.
    BandWorkers& bandWorkers();

    // Textured quads (QuadDrawing.cpp).
    // Where the quad showing `area` of its texture lands; none when nowhere on the destination.
    std::optional<PlacedQuad> placeQuad(const QuadCommand& quad, const TexelBox& area, const Destination& d) const;
    // The cached copy of a resting quad's resampled texels, once it has rested long enough.
    const TransformedCopies::Copy* findCopy(const QuadCommand& quad, const QuadPlacement& place, const TexelSource& texels,
                                            const pixman_transform_t& transform);
    // Counts the quad as drawn or skipped; true when there are pixels to draw.
    bool beginDrawing(const Destination& d, const CoveredPixels& covered, Renderer::Stats& stats);
    // The cached copy drawQuad draws a plain quad from once it has rested long enough; asking
    // counts as a sighting.
    const TransformedCopies::Copy* restingCopy(const QuadCommand& quad, const PlacedQuad& placed, const TexelSource& texels);
    // Draws a placed quad as drawQuad does: from `copy` if there is one, else with the span loop
    // or pixman, whichever computes it and is faster.
    void drawPlaced(const QuadCommand& quad, const PlacedQuad& placed, const TexelBox& area, const TexelSource& texels,
                    const TransformedCopies::Copy* copy, const Destination& d, Renderer::Stats& stats);
    // Draws a placed quad `times` times over from one copy of its resampled texels (`copy`, or one
    // made for the stack), each pixel blended on that many times at once; false when the stack
    // cannot be drawn that way and is left to drawPlaced.
    bool drawStack(const QuadCommand& quad, const PlacedQuad& placed, const TexelSource& texels,
                   const TransformedCopies::Copy* copy, int times, const Destination& d, Renderer::Stats& stats);
    // Draws the quad with the span loop if that computes its blend and is the faster way; false
    // when it is left to pixman.
    bool drawWithSpans(const QuadCommand& quad, const PlacedQuad& placed, const TexelBox& area, const TexelSource& texels,
                       const Destination& d, Renderer::Stats& stats);
    // The bounds where `visible` says the placed quad's texels (of `area`) can show, in target
    // pixels relative to its anchor; how many there are.
    static int spanCuts(const PlacedQuad& placed, const TexelBox& area, const VisiblePart& visible, std::array<HalfPlane, 8>& cuts);
    // What every quad of a batch would be drawn with by the span loop; none when the loop cannot
    // draw them.
    std::optional<SpanTexels> batchSpans(const QuadCommand& quad, const Destination& d);
    // Where each quad of the batch lands (into `placements`), over the threads when there are many.
    void placeBatch(const QuadBatch& batch, const QuadCommand& shared, const TexelBox& area, const Destination& d);
    // Draws a batch's quad as drawQuad would: added to the span run when that is with the span
    // loop, else after the run.
    void drawBatched(const QuadCommand& quad, const std::optional<PlacedQuad>& placed, const SpanTexels& span,
                     const Destination& d, Renderer::Stats& stats);
    // Draws the span run, in bands over the threads when it is big enough, counts its quads and
    // empties it.
    void drawSpanRun(const SpanTexels& span, const Destination& d, Renderer::Stats& stats);
};

}  // namespace stage
