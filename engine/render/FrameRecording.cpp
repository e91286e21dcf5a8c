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

size_t FrameRecording::stackFrom(size_t first) const
{
    size_t end = first + 1;
    if (_calls[first].kind == DrawCall::Kind::Quad)
        while (end < _calls.size() && sameCall(_calls[first], *this, _calls[end]))
            ++end;
    return end - first;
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

namespace {

// The calls of the old list to take out and of the new one to put in to turn one into the other,
// as few as can be (Myers' greedy diff); none when that takes more than `maxEdits`.
struct Edits {
    std::vector<size_t> removed, added;
};
template <typename Same>
std::optional<Edits> shortestEdits(size_t oldCount, size_t newCount, const Same& same, int maxEdits)
{
    const int n = static_cast<int>(oldCount), m = static_cast<int>(newCount);
    const int most = std::min(n + m, maxEdits);
    const int offset = most + 1;
    // furthest[k]: how far along the old list the path on diagonal k (old index - new index) got.
    std::vector<int> furthest(static_cast<size_t>(2 * most + 3), 0);
    std::vector<std::vector<int>> rounds;
    const auto down = [&](const std::vector<int>& f, int d, int k) {
        return k == -d || (k != d && f[offset + k - 1] < f[offset + k + 1]);
    };
    for (int d = 0; d <= most; ++d) {
        rounds.push_back(furthest);
        for (int k = -d; k <= d; k += 2) {
            int x = down(furthest, d, k) ? furthest[offset + k + 1] : furthest[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(static_cast<size_t>(x), static_cast<size_t>(y)))
                ++x, ++y;
            furthest[offset + k] = x;
            if (x < n || y < m)
                continue;
            Edits edits;
            for (int e = d; e > 0; --e) {
                const std::vector<int>& before = rounds[static_cast<size_t>(e)];
                const int kHere = x - y;
                const int kBefore = down(before, e, kHere) ? kHere + 1 : kHere - 1;
                const int xBefore = before[offset + kBefore], yBefore = xBefore - kBefore;
                if (kBefore == kHere + 1)
                    edits.added.push_back(static_cast<size_t>(yBefore));
                else
                    edits.removed.push_back(static_cast<size_t>(xBefore));
                x = xBefore, y = yBefore;
            }
            return edits;
        }
    }
    return std::nullopt;
}

// More edits than this between two frames and the whole screen is drawn anyway.
constexpr int kMaxEdits = 64;

}  // namespace

std::optional<std::vector<pixman_box32_t>> FrameRecording::changedPixels(const FrameRecording& previous,
                                                                         const FrameRecording& current)
{
    const std::vector<DrawCall>& was = previous._calls;
    const std::vector<DrawCall>& now = current._calls;
    const auto same = [&](size_t w, size_t n) { return current.sameCall(now[n], previous, was[w]); };
    std::vector<pixman_box32_t> changed;
    // A clip bracket come or gone changes what every later call may show: nothing can be kept.
    const auto add = [&](const DrawCall& call) {
        if (call.isClipBracket())
            return false;
        if (!isEmpty(call.bounds))
            changed.push_back(call.bounds);
        return true;
    };
    // The usual frame: the same calls as the last with some moved, turned or faded.
    std::optional<std::vector<pixman_box32_t>> byPlace;
    size_t unpaired = 0;
    if (was.size() == now.size()) {
        bool paired = true;
        for (size_t i = 0; i < now.size() && paired; ++i) {
            if (same(i, i))
                continue;
            ++unpaired;
            paired = add(was[i]) && add(now[i]);
        }
        if (paired)
            byPlace = std::move(changed);
        // A call or two that differ: nothing can be matched better.
        if (byPlace && unpaired <= 1)
            return byPlace;
        changed.clear();
    }
    // Calls came or went (a sticker added, a piece taken away, a cell scrolled out of its list),
    // perhaps in several places: the fewest calls taken out and put in that turn the last frame's
    // calls into these, between the calls both frames begin and end with. Pairs of calls that
    // differ count as one taken out and one put in.
    const int maxEdits = byPlace ? static_cast<int>(std::min<size_t>(kMaxEdits, 2 * unpaired - 1)) : kMaxEdits;
    size_t head = 0, tail = 0;
    const size_t shorter = std::min(was.size(), now.size());
    while (head < shorter && same(head, head))
        ++head;
    while (tail < shorter - head && same(was.size() - 1 - tail, now.size() - 1 - tail))
        ++tail;
    const auto edits = shortestEdits(
        was.size() - head - tail, now.size() - head - tail, [&](size_t w, size_t n) { return same(head + w, head + n); }, maxEdits);
    if (!edits)
        return byPlace;
    for (size_t w : edits->removed)
        if (!add(was[head + w]))
            return byPlace;
    for (size_t n : edits->added)
        if (!add(now[head + n]))
            return byPlace;
    return changed;
}

}  // namespace stage
