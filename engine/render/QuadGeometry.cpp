#include "render/QuadGeometry.h"

#include "render/Renderer.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace stage {

Affine Affine::inverse() const
{
    double det = determinant();
    if (det == 0)
        return {};
    double id = 1.0 / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

namespace {

QuadCorners cornersOf(const QuadPlacement& p)
{
    QuadCorners c;
    const double qx[4] = {0, p.width, p.width, 0}, qy[4] = {0, 0, p.height, p.height};
    for (int i = 0; i < 4; ++i) {
        c.x[i] = p.toPixels.mapX(qx[i], qy[i]);
        c.y[i] = p.toPixels.mapY(qx[i], qy[i]);
    }
    c.minX = std::min({c.x[0], c.x[1], c.x[2], c.x[3]});
    c.maxX = std::max({c.x[0], c.x[1], c.x[2], c.x[3]});
    c.minY = std::min({c.y[0], c.y[1], c.y[2], c.y[3]});
    c.maxY = std::max({c.y[0], c.y[1], c.y[2], c.y[3]});
    return c;
}

pixman_box32_t boundsOf(const QuadCorners& c, int anchorX, int anchorY)
{
    auto clampInt = [](double v) { return static_cast<int32_t>(std::clamp(v, -2e9, 2e9)); };
    return {clampInt(std::floor(c.minX)) + anchorX, clampInt(std::floor(c.minY)) + anchorY,
            clampInt(std::ceil(c.maxX)) + anchorX, clampInt(std::ceil(c.maxY)) + anchorY};
}

}  // namespace

QuadPlacement QuadPlacement::make(const AffineTransform& designToPixels, const AffineTransform& transform, Size size)
{
    Affine m = Affine::from(designToPixels) * Affine::from(transform);
    double scale = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    auto snap = [scale](double& v) {
        if (std::fabs(v) <= scale * 1e-6)
            v = 0;
    };
    snap(m.a), snap(m.b), snap(m.c), snap(m.d);
    QuadPlacement p;
    p.anchorX = static_cast<int>(std::floor(std::clamp(m.tx, -1e9, 1e9)));
    p.anchorY = static_cast<int>(std::floor(std::clamp(m.ty, -1e9, 1e9)));
    m.tx -= p.anchorX;
    m.ty -= p.anchorY;
    p.toPixels = m;
    p.width = size.width;
    p.height = size.height;
    p.corners = cornersOf(p);
    p.boundingBox = boundsOf(p.corners, p.anchorX, p.anchorY);
    return p;
}

bool QuadPlacement::degenerate() const
{
    return !(width > 0 && height > 0) || toPixels.determinant() == 0 || !std::isfinite(toPixels.determinant());
}

namespace {

// First pixel whose centre is at or right of v (pixel i has its centre at i + 0.5).
int firstCentreAtOrAfter(double v)
{
    const double t = std::clamp(v - 0.5, -2e9, 2e9);
    const int truncated = static_cast<int>(t);  // a ceiling without a library call
    return truncated + (truncated < t);
}

// The line x = x0 + (y - y0)·slope.
struct Line {
    double x0, y0, slope;  // no initialisers, so that arrays of them are not cleared
    double at(double y) const { return x0 + (y - y0) * slope; }
    // The same for two values, with the same arithmetic.
    __m128d at(__m128d y) const
    {
        return _mm_add_pd(_mm_set1_pd(x0), _mm_mul_pd(_mm_sub_pd(y, _mm_set1_pd(y0)), _mm_set1_pd(slope)));
    }
};

// One side of a placed quad, a parallelogram, from its top corner down to the opposite one
// through a corner between: two edges. Row `turn` is the first whose centre lies past the first
// edge; rows above it are on the first edge (a row through the corner between too).
struct Side {
    Line edges[2];
    int turn;

    Side(const QuadCorners& c, int top, int between, int bottom)
        : edges{edge(c, top, between), edge(c, between, bottom)}, turn(firstRowPast(c.y[between]))
    {
    }
    const Line& edgeOf(int row) const { return edges[row >= turn]; }
    // Where the side crosses the line y.
    double at(double y) const { return edges[y > edges[1].y0].at(y); }

private:
    static Line edge(const QuadCorners& c, int from, int to)
    {
        const double dy = c.y[to] - c.y[from];
        return {c.x[from], c.y[from], dy > 0 ? (c.x[to] - c.x[from]) / dy : 0};
    }
    // The first row whose centre lies past y. Row k = floor(y) has its centre past y when
    // k + ½ > y, else row k + 1 is the first (k - ½ <= y < k + 1 + ½); every step is exact.
    static int firstRowPast(double y)
    {
        const double end = std::clamp(y, -2e9, 2e9);
        const int truncated = static_cast<int>(end);
        const int k = truncated - (truncated > end);
        return k + (k + 0.5 <= end);
    }
};

// firstCentreAtOrAfter of two values, in the low two lanes, kept in [lo, hi] (less ½: whole
// numbers plus ½).
__m128i firstCentresAtOrAfter(__m128d v, __m128d lo, __m128d hi)
{
    const __m128d t = _mm_sub_pd(_mm_min_pd(_mm_max_pd(v, lo), hi), _mm_set1_pd(0.5));
    const __m128i truncated = _mm_cvttpd_epi32(t);
    const __m128i below = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(truncated), t)), _MM_SHUFFLE(3, 3, 2, 0));
    return _mm_sub_epi32(truncated, below);
}

// The line x = at0 + y·perY, where a cut crosses the rows.
struct CutLine {
    double at0, perY;  // no initialisers, so that arrays of them are not cleared
    double at(double y) const { return at0 + y * perY; }
    __m128d at(__m128d y) const { return _mm_add_pd(_mm_set1_pd(at0), _mm_mul_pd(y, _mm_set1_pd(perY))); }
};

// Cuts as they bound the rows of pixels (relative to the anchor): on the row through y, a left
// cut keeps x >= its line, a right one x <= it; cuts along the rows keep whole rows or none.
struct RowCuts {
    CutLine lefts[8], rights[8];
    int leftCount = 0, rightCount = 0;
    int rowBegin = INT32_MIN, rowEnd = INT32_MAX;

    explicit RowCuts(std::span<const HalfPlane> cuts)
    {
        for (const HalfPlane& h : cuts.first(std::min<size_t>(cuts.size(), 8))) {
            if (std::fabs(h.a) > 1e-9 * std::fabs(h.b)) {
                // Written to both lists and counted in one: which it is follows the quad's turn,
                // which no branch foresees.
                const double perX = 1 / h.a;
                const CutLine line{h.c * perX, -h.b * perX};
                const bool right = h.a > 0;
                lefts[leftCount] = line, rights[rightCount] = line;
                leftCount += !right, rightCount += right;
            } else if (h.b > 0) {  // rows whose centre y has b·y <= c
                rowEnd = std::min(rowEnd, firstCentreAtOrAfter(h.c / h.b));
            } else if (h.b < 0) {
                rowBegin = std::max(rowBegin, firstCentreAtOrAfter(h.c / h.b));
            } else if (h.c < 0) {
                rowEnd = rowBegin;  // keeps nothing
            }
        }
    }
};

// The cuts of one side that bind on rows y0..y1 inside the side's edge, which is at x0 and x1
// there: a cut on the kept side of the edge at both rows is so on every row between them.
struct BindingCuts {
    CutLine of[8];  // the first `count`
    int count = 0;

    void find(const CutLine* all, int allCount, double y0, double y1, double x0, double x1, bool left)
    {
        count = 0;
        for (int i = 0; i < allCount; ++i) {
            const double past0 = all[i].at(y0) - x0, past1 = all[i].at(y1) - x1;
            of[count] = all[i];
            count += left ? (past0 > 0) | (past1 > 0) : (past0 < 0) | (past1 < 0);
        }
    }
    // Up to `n` lines, the missing ones lines that keep every row.
    void padTo(int n, bool left)
    {
        for (; count < n; ++count)
            of[count] = {left ? -1e300 : 1e300, 0};
    }
};

// Writes one box a row for the pixels whose centres lie between a left and a right line, the
// cuts that bind and the columns [xLo, xHi), moved by (dx, dy), into `out` (room for a box a
// row and one more).
class SpanWriter {
public:
    SpanWriter(int xLo, int xHi, int dx, int dy, const RowCuts* cuts, pixman_box32_t* out)
        : _lo(_mm_set1_pd(xLo + 0.5)),
          _hi(_mm_set1_pd(xHi + 0.5)),
          _dx(dx),
          _dy(dy),
          _cuts(cuts),
          _out(out),
          // Two cuts a side at most (a turned soft dot's four diagonal bounds): taking all of
          // them on every row costs less than finding which bind in each stretch.
          _everyCutOnEveryRow(cuts && cuts->leftCount <= 2 && cuts->rightCount <= 2)
    {
        if (_everyCutOnEveryRow) {
            std::copy_n(cuts->lefts, cuts->leftCount, _lefts.of), std::copy_n(cuts->rights, cuts->rightCount, _rights.of);
            _lefts.count = cuts->leftCount, _rights.count = cuts->rightCount;
            _lefts.padTo(2, true), _rights.padTo(2, false);
        }
    }

    // Rows [row, end) (relative to the anchor).
    void rows(int row, int end, const Line& left, const Line& right)
    {
        if (_everyCutOnEveryRow) {
            write<Cuts::TwoASide>(row, end, left, right);
            return;
        }
        if (_cuts) {
            const double y0 = row + 0.5, y1 = end - 0.5;
            _lefts.find(_cuts->lefts, _cuts->leftCount, y0, y1, left.at(y0), left.at(y1), true);
            _rights.find(_cuts->rights, _cuts->rightCount, y0, y1, right.at(y0), right.at(y1), false);
        }
        if (_lefts.count + _rights.count == 0) {
            write<Cuts::None>(row, end, left, right);
        } else if (_lefts.count <= 2 && _rights.count <= 2) {
            _lefts.padTo(2, true), _rights.padTo(2, false);
            write<Cuts::TwoASide>(row, end, left, right);
        } else {
            write<Cuts::Any>(row, end, left, right);
        }
    }

    // How many boxes, and a box around them: the rows of those that hold pixels, and columns
    // [x1, x2) (relative to the anchor), which hold every pixel written. None when no box does.
    QuadPlacement::Within written(int x1, int x2) const
    {
        size_t first = 0, last = _count;
        while (first < last && _out[first].x1 == _out[first].x2)
            ++first;
        while (last > first && _out[last - 1].x1 == _out[last - 1].x2)
            --last;
        if (first == last)
            return {};
        return {_count, {x1 + _dx, _out[first].y1, x2 + _dx, _out[last - 1].y2}};
    }

private:
    enum class Cuts { None, TwoASide, Any };

    template <Cuts Kind>
    void write(int row, int end, const Line& left, const Line& right)
    {
        // Kept in locals: the boxes written could alias the members for all the compiler knows.
        const int leftCuts = _lefts.count, rightCuts = _rights.count;
        struct TwoASide {
            CutLine l0, l1, r0, r1;
        };
        const TwoASide two = Kind == Cuts::TwoASide ? TwoASide{_lefts.of[0], _lefts.of[1], _rights.of[0], _rights.of[1]} : TwoASide{};
        const __m128d lo = _lo, hi = _hi;
        const Line l = left, r = right;
        const __m128i dx = _mm_set1_epi32(_dx), one = _mm_set1_epi32(1);
        pixman_box32_t* out = _out + _count;
        _count += end - row;
        // Rows in pairs: their centres, and their first and last rows as boxes want them. Every
        // row gets its box, an empty one where no pixel centre lies inside (the quad only touches
        // the row between centres, or cuts take it all), so that where a box goes never waits on
        // working out the row before.
        __m128d yc = _mm_setr_pd(row + 0.5, row + 1.5);
        __m128i y = _mm_setr_epi32(row + _dy, row + 1 + _dy, 0, 0);
        for (; row < end; row += 2, out += 2) {
            // Rounding up keeps order, so the bounds are met before it; clamping before it is the
            // same as after it, the bounds being whole.
            __m128d from = l.at(yc), to = r.at(yc);
            if constexpr (Kind == Cuts::TwoASide) {
                from = _mm_max_pd(from, _mm_max_pd(two.l0.at(yc), two.l1.at(yc)));
                to = _mm_min_pd(to, _mm_min_pd(two.r0.at(yc), two.r1.at(yc)));
            } else if constexpr (Kind == Cuts::Any) {
                for (int i = 0; i < leftCuts; ++i)
                    from = _mm_max_pd(from, _lefts.of[i].at(yc));
                for (int i = 0; i < rightCuts; ++i)
                    to = _mm_min_pd(to, _rights.of[i].at(yc));
            }
            const __m128i x1 = firstCentresAtOrAfter(from, lo, hi), x2 = firstCentresAtOrAfter(_mm_max_pd(to, from), lo, hi);
            const __m128i starts = _mm_unpacklo_epi32(_mm_add_epi32(x1, dx), y);
            const __m128i ends = _mm_unpacklo_epi32(_mm_add_epi32(x2, dx), _mm_add_epi32(y, one));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(starts, ends));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 1), _mm_unpackhi_epi64(starts, ends));
            yc = _mm_add_pd(yc, _mm_set1_pd(2));
            y = _mm_add_epi32(y, _mm_set1_epi32(2));
        }
    }

    __m128d _lo, _hi;
    int _dx, _dy;
    const RowCuts* _cuts;
    pixman_box32_t* _out;
    size_t _count = 0;
    bool _everyCutOnEveryRow;
    BindingCuts _lefts, _rights;
};

// The spans of a turned or skewed quad with these corners (in order around it), rows
// [rowBegin, rowEnd) (already inside its own and the cuts' rows).
void turnedSpans(const QuadCorners& c, int rowBegin, int rowEnd, SpanWriter& writer)
{
    int top = 0;
    for (int i = 1; i < 4; ++i)
        top = c.y[i] < c.y[top] ? i : top;
    // A parallelogram's lowest corner is the one opposite its highest.
    const int bottom = (top + 2) & 3;
    const Side forward(c, top, (top + 1) & 3, bottom), backward(c, top, (top + 3) & 3, bottom);
    // The side that is further left halfway down is the left one.
    const double middle = (c.y[top] + c.y[bottom]) / 2;
    const bool forwardIsLeft = forward.at(middle) < backward.at(middle);
    const Side& left = forwardIsLeft ? forward : backward;
    const Side& right = forwardIsLeft ? backward : forward;
    // Rows in at most three stretches, where both sides stay on one edge each.
    const int turns[2] = {std::clamp(std::min(left.turn, right.turn), rowBegin, rowEnd),
                          std::clamp(std::max(left.turn, right.turn), rowBegin, rowEnd)};
    for (int row = rowBegin, i = 0; i <= 2; ++i) {
        const int end = i < 2 ? turns[i] : rowEnd;
        if (row < end)
            writer.rows(row, end, left.edgeOf(row), right.edgeOf(row));
        row = std::max(row, end);
    }
}

}  // namespace

std::vector<pixman_box32_t> QuadPlacement::coverage(int rowBegin, int rowEnd) const
{
    std::vector<pixman_box32_t> boxes;
    coverage(rowBegin, rowEnd, boxes);
    return boxes;
}

void QuadPlacement::coverage(int rowBegin, int rowEnd, std::vector<pixman_box32_t>& boxes) const
{
    constexpr int kFar = 2'000'000'000;
    boxes.resize(spans(rowBegin, rowEnd, -kFar, kFar, 0, 0, {}, boxes).count);
}

QuadPlacement::Within QuadPlacement::coverageWithin(const pixman_box32_t& limit, std::vector<pixman_box32_t>& boxes,
                                                    std::span<const HalfPlane> cuts) const
{
    return spans(limit.y1 - anchorY, limit.y2 - anchorY, limit.x1 - anchorX, limit.x2 - anchorX, anchorX, anchorY, cuts, boxes);
}

QuadPlacement::Within QuadPlacement::spans(int rowBegin, int rowEnd, int xLo, int xHi, int dx, int dy, std::span<const HalfPlane> cuts,
                                           std::vector<pixman_box32_t>& boxes) const
{
    if (degenerate())
        return {};
    const QuadCorners& c = corners;
    rowBegin = std::max(rowBegin, firstCentreAtOrAfter(c.minY));
    rowEnd = std::min(rowEnd, firstCentreAtOrAfter(c.maxY));
    // No pixel centre of the quad lies outside these columns.
    const int x1 = std::clamp(firstCentreAtOrAfter(c.minX), xLo, xHi), x2 = std::clamp(firstCentreAtOrAfter(c.maxX), xLo, xHi);
    const Affine& m = toPixels;
    const bool upright = (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0);
    if (upright && cuts.empty()) {
        if (rowBegin >= rowEnd || x1 >= x2)
            return {};
        if (boxes.empty())
            boxes.resize(1);
        boxes[0] = {x1 + dx, rowBegin + dy, x2 + dx, rowEnd + dy};
        return {1, boxes[0]};
    }
    // One span a row.
    const std::optional<RowCuts> rowCuts = cuts.empty() ? std::nullopt : std::optional<RowCuts>(std::in_place, cuts);
    if (rowCuts)
        rowBegin = std::max(rowBegin, rowCuts->rowBegin), rowEnd = std::min(rowEnd, rowCuts->rowEnd);
    if (rowBegin >= rowEnd)
        return {};
    // Room for a box a row and one more (rows are written in pairs); grown only, never cleared.
    const size_t room = static_cast<size_t>(rowEnd - rowBegin) + 1;
    if (boxes.size() < room)
        boxes.resize(room);
    SpanWriter writer(xLo, xHi, dx, dy, rowCuts ? &*rowCuts : nullptr, boxes.data());
    if (upright)  // its sides are its extremes, the same on every row
        writer.rows(rowBegin, rowEnd, {c.minX, 0, 0}, {c.maxX, 0, 0});
    else
        turnedSpans(c, rowBegin, rowEnd, writer);
    return writer.written(x1, x2);
}

Affine quadToTexture(const QuadCommand& quad)
{
    // Normalised frame coordinates, s to the right and t downwards from the frame's top left.
    double w = quad.size.width, h = quad.size.height;
    double s0 = quad.flipX ? 1 : 0, ss = quad.flipX ? -1 / w : 1 / w;
    double t0 = quad.flipY ? 0 : 1, tt = quad.flipY ? 1 / h : -1 / h;
    const Rect& r = quad.sourceRect;
    double ox = r.origin.x, oy = r.origin.y, rw = r.size.width, rh = r.size.height;
    if (!quad.sourceRotated)  // u = ox + rw*s, v = oy + rh*t
        return {rw * ss, 0, 0, rh * tt, ox + rw * s0, oy + rh * t0};
    // Turned clockwise in the sheet: u = ox + rw*(1 - t), v = oy + rh*s.
    return {0, rh * ss, -rw * tt, 0, ox + rw * (1 - t0), oy + rh * s0};
}

}  // namespace stage
