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

// The pixels (in target pixels) whose centres lie inside the quad and inside `cuts` (in quad
// space), by mapping each centre back into quad space; `ambiguous` gets those too close to an
// edge for the two ways to agree.
Pixels centresInside(const QuadPlacement& place, Pixels& ambiguous, const std::vector<HalfPlane>& cuts = {})
{
    const Affine toQuad = place.toPixels.inverse();
    const pixman_box32_t b = place.bounds();
    Pixels inside;
    for (int y = b.y1 - 1; y <= b.y2; ++y)
        for (int x = b.x1 - 1; x <= b.x2; ++x) {
            const double px = x - place.anchorX + 0.5, py = y - place.anchorY + 0.5;
            const double u = toQuad.mapX(px, py), v = toQuad.mapY(px, py);
            double margin = std::min({std::fabs(u), std::fabs(u - place.width), std::fabs(v), std::fabs(v - place.height)});
            bool inCuts = true;
            for (const HalfPlane& cut : cuts) {
                margin = std::min(margin, std::fabs(cut.a * u + cut.b * v - cut.c) / std::hypot(cut.a, cut.b));
                inCuts = inCuts && cut.contains(u, v);
            }
            if (margin < 1e-6)
                ambiguous.insert({x, y});
            else if (u > 0 && u < place.width && v > 0 && v < place.height && inCuts)
                inside.insert({x, y});
        }
    return inside;
}

// The pixels of `pixels` not in `ambiguous`.
Pixels clearOf(const Pixels& pixels, const Pixels& ambiguous)
{
    Pixels clear;
    for (const auto& p : pixels)
        if (!ambiguous.count(p))
            clear.insert(p);
    return clear;
}

// A turn by k right angles: an upright quad.
float rightAngles(int k) { return static_cast<float>(M_PI / 2 * (k % 4)); }

// Random quads from a generator of their own, and a buffer for their boxes.
class QuadGeometryTest : public ::testing::Test {
protected:
    std::mt19937 random{7};
    float unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }
    std::vector<pixman_box32_t> boxes;
};

TEST_F(QuadGeometryTest, TurnedAndSkewedQuadsCoverThePixelsWhoseCentresLieInside)
{
    for (int i = 0; i < 400; ++i) {
        // Every fifth quad upright, every third of the rest skewed.
        const float turn = i % 5 == 0 ? rightAngles(i / 5) : unit() * 6.3f;
        const float skew = i % 5 != 0 && i % 3 == 0 ? unit() - 0.5f : 0.0f;
        // Every fourth quad has a corner on a row of pixel centres: the row where a side changes
        // edge, or the first or last row, then falls exactly on one.
        const float x = 30 + unit() * 40, y = i % 4 == 0 ? 40.5f : 30 + unit() * 40;
        const AffineTransform transform =
            AffineTransform::translation(x, y) * AffineTransform::rotation(turn) * AffineTransform{1, 0, skew, 1, 0, 0};
        const Size size{1 + unit() * 30, i % 4 == 0 ? 12.0f : 1 + unit() * 30};
        const QuadPlacement place = QuadPlacement::make(AffineTransform::identity(), transform, size);

        // Inside a limit that cuts the quad, in target pixels, with the extents of what is kept.
        const pixman_box32_t limit{45, 38, 70, 90};
        const QuadPlacement::Within within = place.coverageWithin(limit, boxes);
        const Pixels covered = pixelsOf(boxes, within.count);
        const auto inLimit = [&](const std::pair<int, int>& p) {
            return p.first >= limit.x1 && p.first < limit.x2 && p.second >= limit.y1 && p.second < limit.y2;
        };
        Pixels ambiguous, expected;
        for (const auto& p : centresInside(place, ambiguous))
            if (inLimit(p))
                expected.insert(p);
        ASSERT_EQ(clearOf(covered, ambiguous), expected) << "quad " << i;

        if (within.count > 0) {
            // The extents: the rows covered exactly; columns around every pixel covered, inside the
            // limit and the quad's own bounds.
            pixman_box32_t united{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (const auto& [px, py] : covered)
                united = {std::min(united.x1, px), std::min(united.y1, py), std::max(united.x2, px + 1), std::max(united.y2, py + 1)};
            const pixman_box32_t& bounds = place.bounds();
            EXPECT_EQ(within.extents.y1, united.y1) << "quad " << i;
            EXPECT_EQ(within.extents.y2, united.y2) << "quad " << i;
            EXPECT_LE(within.extents.x1, united.x1) << "quad " << i;
            EXPECT_GE(within.extents.x2, united.x2) << "quad " << i;
            EXPECT_GE(within.extents.x1, std::max(limit.x1, bounds.x1)) << "quad " << i;
            EXPECT_LE(within.extents.x2, std::min(limit.x2, bounds.x2)) << "quad " << i;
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

TEST_F(QuadGeometryTest, CutsKeepOnlyThePixelsWhoseCentresLieInsideThemAll)
{
    random.seed(11);
    for (int i = 0; i < 400; ++i) {
        // Every third quad upright, so that its rows go through the cuts too; every other of
        // those with its edges on a row and a column of pixel centres.
        const float turn = i % 3 == 0 ? rightAngles(i / 3) : unit() * 6.3f;
        const bool onCentres = i % 6 == 0;
        const AffineTransform transform = AffineTransform::translation(onCentres ? 40.5f : 30 + unit() * 40,
                                                                       onCentres ? 40.5f : 30 + unit() * 40) *
                                          AffineTransform::rotation(turn);
        const Size size = onCentres ? Size{12, 20} : Size{2 + unit() * 30, 2 + unit() * 30};
        const QuadPlacement place = QuadPlacement::make(AffineTransform::identity(), transform, size);
        // One to four cuts through the quad, at any angle; some along its sides.
        std::vector<HalfPlane> cuts;
        const int cutCount = 1 + i % 4;
        for (int k = 0; k < cutCount; ++k) {
            const double angle = k == 0 && i % 2 ? M_PI / 2 * (i / 2 % 4) : unit() * 6.3;
            const double a = std::cos(angle), b = std::sin(angle), u = unit() * size.width, v = unit() * size.height;
            cuts.push_back({a, b, a * u + b * v});
        }
        // Given in target pixels relative to the anchor.
        std::vector<HalfPlane> pixelCuts;
        for (const HalfPlane& cut : cuts)
            pixelCuts.push_back(cut.pulledBack(place.toPixels.inverse()));
        const pixman_box32_t limit{-100, -100, 200, 200};  // around every quad
        const QuadPlacement::Within within = place.coverageWithin(limit, boxes, pixelCuts);
        Pixels ambiguous;
        const Pixels expected = centresInside(place, ambiguous, cuts);
        ASSERT_EQ(clearOf(pixelsOf(boxes, within.count), ambiguous), expected) << "quad " << i;

        // A cut that keeps the whole quad keeps its pixels exactly, edges and corners included.
        const HalfPlane everything{0, 1, 1e6};
        const QuadPlacement::Within whole = place.coverageWithin(limit, boxes);
        const Pixels wholePixels = pixelsOf(boxes, whole.count);
        const QuadPlacement::Within uncut = place.coverageWithin(limit, boxes, std::span(&everything, 1));
        EXPECT_EQ(pixelsOf(boxes, uncut.count), wholePixels) << "quad " << i;
    }
}

}  // namespace
}  // namespace stage::testing
