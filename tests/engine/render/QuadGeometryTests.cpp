// Which pixels a placed quad covers: those whose centres lie inside it.

#include "render/QuadGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

namespace stage::testing {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels pixelsOf(const std::vector<pixman_box32_t>& boxes, size_t count)
{
    Pixels pixels;
    for (size_t i = 0; i < count; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            for (int x = boxes[i].x1; x < boxes[i].x2; ++x)
                pixels.insert({x, y});
    return pixels;
}

// The pixels (in target pixels) whose centres lie inside the quad, by mapping each centre back
// into quad space; `ambiguous` gets those too close to an edge for the two ways to agree.
Pixels centresInside(const QuadPlacement& place, Pixels& ambiguous)
{
    const Affine toQuad = place.toPixels.inverse();
    const pixman_box32_t b = place.bounds();
    Pixels inside;
    for (int y = b.y1 - 1; y <= b.y2; ++y)
        for (int x = b.x1 - 1; x <= b.x2; ++x) {
            const double px = x - place.anchorX + 0.5, py = y - place.anchorY + 0.5;
            const double u = toQuad.mapX(px, py), v = toQuad.mapY(px, py);
            const double margin = std::min({std::fabs(u), std::fabs(u - place.width), std::fabs(v), std::fabs(v - place.height)});
            if (margin < 1e-6)
                ambiguous.insert({x, y});
            else if (u > 0 && u < place.width && v > 0 && v < place.height)
                inside.insert({x, y});
        }
    return inside;
}

TEST(QuadGeometryTest, TurnedAndSkewedQuadsCoverThePixelsWhoseCentresLieInside)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<pixman_box32_t> boxes;
    for (int i = 0; i < 400; ++i) {
        const float turn = unit(random) * 6.3f, skew = i % 3 == 0 ? unit(random) - 0.5f : 0.0f;
        // Every fourth quad has a corner on a row of pixel centres: the row where a side changes
        // edge, or the first or last row, then falls exactly on one.
        const float x = 30 + unit(random) * 40, y = i % 4 == 0 ? 40.5f : 30 + unit(random) * 40;
        const AffineTransform transform =
            AffineTransform::translation(x, y) * AffineTransform::rotation(turn) * AffineTransform{1, 0, skew, 1, 0, 0};
        const Size size{1 + unit(random) * 30, i % 4 == 0 ? 12.0f : 1 + unit(random) * 30};
        const QuadPlacement place = QuadPlacement::make(AffineTransform::identity(), transform, size);

        // Inside a limit that cuts the quad, in target pixels, with the extents of what is kept.
        const pixman_box32_t limit{45, 38, 70, 90};
        const QuadPlacement::Within within = place.coverageWithin(limit, boxes);
        const Pixels covered = pixelsOf(boxes, within.count);
        const auto inLimit = [&](const std::pair<int, int>& p) {
            return p.first >= limit.x1 && p.first < limit.x2 && p.second >= limit.y1 && p.second < limit.y2;
        };
        Pixels ambiguous, expected, coveredClearly;
        for (const auto& p : centresInside(place, ambiguous))
            if (inLimit(p))
                expected.insert(p);
        for (const auto& p : covered)
            if (!ambiguous.count(p))
                coveredClearly.insert(p);
        ASSERT_EQ(coveredClearly, expected) << "quad " << i;

        if (within.count > 0) {
            pixman_box32_t united{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (const auto& [px, py] : covered)
                united = {std::min(united.x1, px), std::min(united.y1, py), std::max(united.x2, px + 1), std::max(united.y2, py + 1)};
            EXPECT_EQ(within.extents.x1, united.x1) << "quad " << i;
            EXPECT_EQ(within.extents.y1, united.y1) << "quad " << i;
            EXPECT_EQ(within.extents.x2, united.x2) << "quad " << i;
            EXPECT_EQ(within.extents.y2, united.y2) << "quad " << i;
        }
        // The same pixels as the whole coverage relative to the anchor, clipped afterwards.
        const std::vector<pixman_box32_t> relative = place.coverage(-1000, 1000);
        Pixels whole;
        for (const auto& [px, py] : pixelsOf(relative, relative.size()))
            if (inLimit({px + place.anchorX, py + place.anchorY}))
                whole.insert({px + place.anchorX, py + place.anchorY});
        EXPECT_EQ(covered, whole) << "quad " << i;
    }
}

}  // namespace
}  // namespace stage::testing
