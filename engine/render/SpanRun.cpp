#include "render/SpanRun.h"

#include <algorithm>

namespace stage {

void SpanRun::add(const pixman_transform_t& transform, int dx, int dy, const SpanShading& shading,
                  std::span<const pixman_box32_t> boxes, std::span<const int32_t> spanStarts)
{
    _quads.push_back({transform, dx, dy, shading, _boxes.size(), boxes.size()});
    for (size_t i = 0; i < boxes.size(); ++i) {
        const pixman_box32_t& b = boxes[i];
        _boxes.push_back(b);
        _starts.push_back(spanStarts.empty() ? b.x1 : spanStarts[i]);
        _pixels += static_cast<int64_t>(b.x2 - b.x1) * (b.y2 - b.y1);
        _top = std::min(_top, b.y1);
        _bottom = std::max(_bottom, b.y2);
    }
}

void SpanRun::clear()
{
    _quads.clear();
    _boxes.clear();
    _starts.clear();
    _pixels = 0;
    _top = INT32_MAX;
    _bottom = INT32_MIN;
}

std::vector<RowBand> SpanRun::bands(int count) const
{
    if (_boxes.empty() || count <= 1)
        return {RowBand{}};
    std::vector<int64_t> perRow(static_cast<size_t>(_bottom - _top), 0);
    for (const pixman_box32_t& b : _boxes)
        for (int y = b.y1; y < b.y2; ++y)
            perRow[y - _top] += b.x2 - b.x1;
    std::vector<RowBand> bands;
    int begin = _top;
    int64_t sum = 0;
    for (int y = _top; y < _bottom; ++y) {
        sum += perRow[y - _top];
        const int64_t due = _pixels * (static_cast<int64_t>(bands.size()) + 1) / count;
        if (sum >= due && static_cast<int>(bands.size()) < count - 1) {
            bands.push_back({begin, y + 1});
            begin = y + 1;
        }
    }
    bands.push_back({begin, _bottom});
    return bands;
}

}  // namespace stage
