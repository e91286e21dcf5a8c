#include "render/VisibleTexels.h"

#include <algorithm>
#include <limits>

namespace stage {

namespace {
const VisiblePart kWhole{};

// How far past the sampling reach the bounds lie: more than the fixed-point drift along a span.
constexpr double kMargin = 1.0 / 16;
}  // namespace

void VisibleTexels::measure(const Surface& texture, Entry& entry)
{
    // Extremes of x, y, x + y and x - y over the texels with alpha. In a row the first such texel
    // has the least of each and the last the most, so only the ends of each row are looked for.
    constexpr int kInf = std::numeric_limits<int>::max();
    int minX = kInf, maxX = -kInf, minY = kInf, maxY = -kInf, minSum = kInf, maxSum = -kInf, minDiff = kInf, maxDiff = -kInf;
    const TexelBox& a = entry.area;
    for (int y = a.y; y < a.y + a.height; ++y) {
        const uint32_t* row = texture.row(y);
        int first = a.x, last = a.x + a.width - 1;
        while (first <= last && row[first] < 0x01000000u)
            ++first;
        if (first > last)
            continue;
        while (row[last] < 0x01000000u)
            --last;
        minX = std::min(minX, first), maxX = std::max(maxX, last);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        minSum = std::min(minSum, first + y), maxSum = std::max(maxSum, last + y);
        minDiff = std::min(minDiff, first - y), maxDiff = std::max(maxDiff, last - y);
    }
    entry.measured = true;
    entry.anything = minX != kInf;
    if (!entry.anything)
        return;
    // Texel (i, j) (centre i + ½, j + ½) reaches the sample positions in [i - ½, i + 1½) × [j - ½, j + 1½).
    const double m = kMargin;
    entry.bounds = {HalfPlane{-1, 0, -(minX - 0.5 - m)}, HalfPlane{1, 0, maxX + 1.5 + m},
                    HalfPlane{0, -1, -(minY - 0.5 - m)}, HalfPlane{0, 1, maxY + 1.5 + m},
                    HalfPlane{-1, -1, -(minSum - 1 - m)}, HalfPlane{1, 1, maxSum + 3 + m},
                    HalfPlane{-1, 1, -(minDiff - 2 - m)}, HalfPlane{1, -1, maxDiff + 2 + m}};
}

void VisibleTexels::cut(Entry& entry, const Rect& r)
{
    entry.sourceRect = r;
    entry.part = {};
    if (!entry.anything) {
        entry.part.nothing = true;
        return;
    }
    const double xs[4] = {r.getMinX(), r.getMaxX(), r.getMaxX(), r.getMinX()};
    const double ys[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
    for (const HalfPlane& h : entry.bounds) {
        int inside = 0;
        for (int i = 0; i < 4; ++i)
            inside += h.contains(xs[i], ys[i]);
        if (inside == 0) {
            entry.part.nothing = true;
            return;
        }
        if (inside < 4)
            entry.part.cuts[entry.part.cutCount++] = h;
    }
}

const VisiblePart& VisibleTexels::of(const Surface& texture, const TexelBox& area, const Rect& sourceRect)
{
    ++_clock;
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.area == area; });
    if (it == _entries.end() || it->generation != texture.generation()) {
        if (it == _entries.end()) {
            if (_entries.size() >= kMaxEntries)
                _entries.erase(std::min_element(_entries.begin(), _entries.end(),
                                                [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
            _entries.push_back({});
            it = _entries.end() - 1;
        }
        *it = {};
        it->area = area;
        it->generation = texture.generation();
        it->lastUse = _clock;
        return kWhole;  // first sight of this generation
    }
    it->lastUse = _clock;
    if (!it->measured) {
        measure(texture, *it);
        cut(*it, sourceRect);
    } else if (it->sourceRect != sourceRect) {
        cut(*it, sourceRect);
    }
    return it->part;
}

}  // namespace stage
