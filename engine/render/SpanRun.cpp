/*
 * Collects quads with their cuts in two flat arrays and divides the target's rows into bands of
 * similar work. Adding a quad also adds its area to a running pixel total, and the band split
 * spreads the same area estimate over rows.
 */
#include "render/SpanRun.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
double areaOf(const QuadPlacement& place) { return std::fabs(place.toPixels.determinant()) * place.width * place.height; }
}  // namespace

void SpanRun::add(const Quad& quad, std::span<const HalfPlane> cuts)
{
    _quads.push_back(quad);
    // The offset is taken before the cuts are appended, so it points at this quad's first one;
    // whatever the caller had in these two fields is overwritten.
    _quads.back().firstCut = static_cast<uint32_t>(_cuts.size());
    _quads.back().cutCount = static_cast<uint32_t>(cuts.size());
    _cuts.insert(_cuts.end(), cuts.begin(), cuts.end());
    _pixels += areaOf(quad.place);
}

void SpanRun::clear()
{
    _quads.clear();
    _cuts.clear();
    _pixels = 0;
}

std::vector<RowBand> SpanRun::bands(int count, int rows) const
{
    if (_quads.empty() || count <= 1 || rows <= 0)
        return {RowBand{}};
    // Each quad's pixels spread evenly over the rows of its bounds (inside the target); `change`
    // holds where the pixels per row change.
    std::vector<double> change(static_cast<size_t>(rows) + 1, 0);
    double pixels = 0;
    for (const Quad& q : _quads) {
        const pixman_box32_t b = q.place.bounds();
        const int y1 = std::clamp(b.y1, 0, rows), y2 = std::clamp(b.y2, 0, rows);
        if (y1 >= y2)
            continue;
        // Divided by the unclipped height, so rows outside the target take their share of the work
        // with them.
        const double share = areaOf(q.place) / (b.y2 - b.y1);
        change[y1] += share;
        change[y2] -= share;
        pixels += share * (y2 - y1);
    }
    std::vector<RowBand> bands;
    int begin = INT32_MIN;
    double rate = 0, sum = 0;
    for (int y = 0; y < rows && static_cast<int>(bands.size()) < count - 1; ++y) {
        rate += change[y];
        sum += rate;
        // With 100 pixels spread over rows 0 to 9 and two bands, the sum reaches 50 at row 4, so
        // the first band ends at 5.
        if (sum >= pixels * (static_cast<double>(bands.size()) + 1) / count) {
            bands.push_back({begin, y + 1});
            begin = y + 1;
        }
    }
    bands.push_back({begin, INT32_MAX});
    return bands;
}

}  // namespace stage
