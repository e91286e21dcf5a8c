#include "render/PixelMath.h"
#include "render/Renderer.h"
#include "showcase/Painter.h"

#include <gtest/gtest.h>

namespace festoria::showcase {
namespace {

using stage::Color4B;
using stage::Vec2;
using namespace stage::pixel;

TEST(Painter, EdgesRampOverOnePixelAndTheRestIsSolidOrUntouched)
{
    stage::Surface* surface = stage::Surface::create(40, 40);
    // Centred on pixel (20, 20): along its row, pixel centres lie whole pixels from the centre.
    Painter(*surface).fill(circle({20.5f, 20.5f}, 10), Color4B{200, 100, 50, 255});
    EXPECT_EQ(surface->row(20)[20], pack(255, 200, 100, 50));
    EXPECT_EQ(surface->row(20)[29], pack(255, 200, 100, 50));  // one pixel inside the edge: solid
    EXPECT_EQ(surface->row(20)[30], pack(128, 100, 50, 25));   // centred on the edge: half
    EXPECT_EQ(surface->row(20)[31], 0u);                       // one pixel out: untouched
    // Diagonally the edge cuts pixels: partly covered, colour premultiplied by that coverage.
    int partial = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t p = surface->row(y)[x];
            if (alphaOf(p) > 0 && alphaOf(p) < 255) {
                ++partial;
                EXPECT_LE(redOf(p), alphaOf(p));
            }
        }
    EXPECT_GT(partial, 20);
}

TEST(Painter, OutlineLiesInsideTheEdgeAndBlendsOverWhatIsThere)
{
    stage::Surface* surface = stage::Surface::create(40, 40);
    surface->clear(Color4B{0, 0, 255, 255});
    const Color4B fill{255, 255, 255, 255}, outline{0, 0, 0, 255};
    Painter(*surface).fillOutlined(circle({20.5f, 20.5f}, 15), fill, outline, 4);
    EXPECT_EQ(surface->row(20)[20], pack(255, 255, 255, 255));  // fill
    EXPECT_EQ(surface->row(20)[33], pack(255, 0, 0, 0));        // 13 from the centre: outline
    EXPECT_EQ(surface->row(20)[38], pack(255, 0, 0, 255));      // outside: the old blue
    // Half-transparent paint keeps half of what was under it.
    Painter(*surface).fill(circle({20.5f, 20.5f}, 3), Color4B{255, 0, 0, 128});
    const uint32_t mixed = surface->row(20)[20];
    EXPECT_EQ(alphaOf(mixed), 255u);
    EXPECT_NEAR(int(redOf(mixed)), 255, 1);
    EXPECT_NEAR(int(greenOf(mixed)), 127, 1);
}

TEST(Shapes, DistancesAreSignedPixels)
{
    struct Case { const char* name; Shape shape; Vec2 inside, outside, onEdge; };
    const Case cases[] = {
        {"ellipse", ellipse({0, 0}, 20, 10), {0, 5}, {0, 12}, {20, 0}},
        {"polygon", polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {5, 5}, {12, 5}, {10, 5}},
        {"concave", polygon({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}), {5, 1}, {5, 6}, {0, 5}},
        {"stroke", stroke({{0, 0}, {10, 0}}, 4), {5, 1}, {5, 3}, {12, 0}},
        {"ring", ring({0, 0}, 10, 4), {11, 0}, {0, 0}, {12, 0}},
        {"grown", grown(circle({0, 0}, 5), 2), {6, 0}, {8, 0}, {0, 7}},
        {"smooth union", uniteSmoothly(circle({0, 0}, 5), circle({20, 0}, 5), 4), {19, 0}, {10, 0}, {-5, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.shape.distance(c.inside), 0) << c.name;
        EXPECT_GT(c.shape.distance(c.outside), 0) << c.name;
        EXPECT_NEAR(c.shape.distance(c.onEdge), 0, 0.05f) << c.name;
    }
}

}  // namespace
}  // namespace festoria::showcase
