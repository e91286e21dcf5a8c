#include "render/FrameRecording.h"

#include "render/QuadGeometry.h"

#include <algorithm>

namespace stage {

namespace {

pixman_box32_t boundsOf(const AffineTransform& toPixels, const AffineTransform& transform, Size size)
{
    const QuadPlacement place = QuadPlacement::make(toPixels, transform, size);
    return place.degenerate() ? pixman_box32_t{0, 0, 0, 0} : place.bounds();
}

bool isEmpty(const pixman_box32_t& box) { return box.x1 >= box.x2 || box.y1 >= box.y2; }

}  // namespace

void FrameRecording::clear()
{
    _calls.clear();
    _batches.clear();
}

bool FrameRecording::samples(const Surface* surface) const
{
    return std::any_of(_calls.begin(), _calls.end(), [&](const DrawCall& call) {
        return call.kind == DrawCall::Kind::Batch ? batch(call).texture == surface : call.quad.texture == surface;
    });
}

int FrameRecording::quadCount(const DrawCall& call) const
{
    switch (call.kind) {
    case DrawCall::Kind::Quad:
    case DrawCall::Kind::Solid:
    case DrawCall::Kind::Gradient: return 1;
    case DrawCall::Kind::Batch: return static_cast<int>(batch(call).quads.size());
    default: return 0;
    }
}

DrawCall& FrameRecording::add(DrawCall::Kind kind)
{
    DrawCall& call = _calls.emplace_back();
    call.kind = kind;
    return call;
}

void FrameRecording::addClear(Color4B color, const pixman_box32_t& target)
{
    DrawCall& call = add(DrawCall::Kind::Clear);
    call.colors[0] = color;
    call.bounds = target;
}

void FrameRecording::addQuad(const QuadCommand& quad, const AffineTransform& toPixels)
{
    DrawCall& call = add(DrawCall::Kind::Quad);
    call.quad = quad;
    call.textureGeneration = quad.texture ? quad.texture->generation() : 0;
    call.programVersion = quad.program ? quad.program->version() : 0;
    call.bounds = boundsOf(toPixels, quad.transform, quad.size);
}

void FrameRecording::addBatch(const QuadBatch& batch, const AffineTransform& toPixels)
{
    DrawCall& call = add(DrawCall::Kind::Batch);
    call.batch = static_cast<uint32_t>(_batches.size());
    call.textureGeneration = batch.texture ? batch.texture->generation() : 0;
    _batches.push_back(batch);
    bool first = true;
    for (const QuadBatch::Quad& q : batch.quads) {
        const pixman_box32_t box = boundsOf(toPixels, q.transform, q.size);
        if (isEmpty(box))
            continue;
        call.bounds = first ? box
                            : pixman_box32_t{std::min(call.bounds.x1, box.x1), std::min(call.bounds.y1, box.y1),
                                             std::max(call.bounds.x2, box.x2), std::max(call.bounds.y2, box.y2)};
        first = false;
    }
}

void FrameRecording::addSolid(const Size& size, const AffineTransform& transform, Color4B color, BlendFunc blend,
                              const AffineTransform& toPixels)
{
    DrawCall& call = add(DrawCall::Kind::Solid);
    call.quad.size = size;
    call.quad.transform = transform;
    call.quad.blend = blend;
    call.colors[0] = color;
    call.bounds = boundsOf(toPixels, transform, size);
}

void FrameRecording::addGradient(const Size& size, const AffineTransform& transform, const Color4B corners[4],
                                 const AffineTransform& toPixels)
{
    DrawCall& call = add(DrawCall::Kind::Gradient);
    call.quad.size = size;
    call.quad.transform = transform;
    std::copy(corners, corners + 4, call.colors);
    call.bounds = boundsOf(toPixels, transform, size);
}

void FrameRecording::addClipStencil() { add(DrawCall::Kind::ClipStencil); }

void FrameRecording::addClipContent(float alphaThreshold, bool inverted)
{
    DrawCall& call = add(DrawCall::Kind::ClipContent);
    call.alphaThreshold = alphaThreshold;
    call.inverted = inverted;
}

void FrameRecording::addEndClip() { add(DrawCall::Kind::EndClip); }

bool FrameRecording::sameCall(const DrawCall& a, const FrameRecording& other, const DrawCall& b) const
{
    const auto sameBox = [](const pixman_box32_t& x, const pixman_box32_t& y) {
        return x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2;
    };
    return a.kind == b.kind && sameBox(a.bounds, b.bounds) && a.quad == b.quad && a.textureGeneration == b.textureGeneration &&
           a.programVersion == b.programVersion && std::equal(a.colors, a.colors + 4, b.colors) &&
           a.alphaThreshold == b.alphaThreshold && a.inverted == b.inverted &&
           (a.kind != DrawCall::Kind::Batch || batch(a) == other.batch(b));
}

std::optional<std::vector<pixman_box32_t>> FrameRecording::changedPixels(const FrameRecording& previous,
                                                                         const FrameRecording& current)
{
    // The usual frame has the same calls as the last with some moved, turned or faded, and now
    // and then a run of calls come or gone in one place (a sticker added, a piece taken away).
    // The calls are matched one to one before and after the run; the run goes where the fewest
    // pairs then differ.
    const bool grew = current._calls.size() >= previous._calls.size();
    const FrameRecording& longer = grew ? current : previous;
    const FrameRecording& shorter = grew ? previous : current;
    const std::vector<DrawCall>& along = longer._calls;
    const std::vector<DrawCall>& as = shorter._calls;
    const size_t run = along.size() - as.size();
    // A pair of calls that differ costs one; a clip bracket among them cannot be matched at all.
    constexpr size_t kUnmatched = SIZE_MAX / 4;
    const auto cost = [&](size_t s, size_t l) -> size_t {
        if (shorter.sameCall(as[s], longer, along[l]))
            return 0;
        return as[s].isClipBracket() || along[l].isClipBracket() ? kUnmatched : 1;
    };
    // before[i]: the cost of pairing the first i calls of both; after[i]: of pairing the shorter
    // list's calls from i on with the longer list's last ones.
    std::vector<size_t> before(as.size() + 1, 0), after(as.size() + 1, 0);
    for (size_t i = 0; i < as.size(); ++i)
        before[i + 1] = std::min(kUnmatched, before[i] + cost(i, i));
    for (size_t i = as.size(); run > 0 && i-- > 0;)
        after[i] = std::min(kUnmatched, after[i + 1] + cost(i, i + run));
    std::vector<size_t> bracketsBefore(along.size() + 1, 0);
    for (size_t i = 0; i < along.size(); ++i)
        bracketsBefore[i + 1] = bracketsBefore[i] + (along[i].isClipBracket() ? 1 : 0);
    // With nothing come or gone the calls pair up by their places.
    size_t best = run == 0 ? before[as.size()] : kUnmatched, split = as.size();
    for (size_t s = 0; run > 0 && s <= as.size(); ++s) {
        const size_t total = before[s] + after[s];
        if (total < best && bracketsBefore[s + run] == bracketsBefore[s])
            best = total, split = s;
    }
    if (best >= kUnmatched)
        return std::nullopt;

    std::vector<pixman_box32_t> changed;
    const auto add = [&](const DrawCall& call) {
        if (!isEmpty(call.bounds))
            changed.push_back(call.bounds);
    };
    for (size_t i = 0; i < as.size(); ++i) {
        const DrawCall& other = along[i < split ? i : i + run];
        if (!shorter.sameCall(as[i], longer, other))
            add(as[i]), add(other);
    }
    for (size_t i = split; i < split + run; ++i)
        add(along[i]);
    return changed;
}

}  // namespace stage
