// Identical quads stacked one on another (as a cream stroke piles up its sprites) give the same
// pixels as the same quads each drawn after something else touched the target, which keeps the
// renderer from taking any of them for a repeat. A screen frame's kept calls are where the
// renderer finds stacks, so the frames are drawn with partial redraw.

#include "RenderTestSupport.h"

#include <ostream>
#include <string>

namespace stage::testing {
namespace {

// A round blob: opaque inside, a translucent rim, transparent corners (premultiplied).
uint32_t blobTexel(int x, int y)
{
    const int dx = x * 2 - 23, dy = y * 2 - 23;
    const int d2 = dx * dx + dy * dy;
    const uint32_t a = d2 < 300 ? 255 : d2 < 530 ? static_cast<uint32_t>(530 - d2) : 0;
    return argb(a, a * 200 / 255, a * (40 + x) / 255, a * (90 + y * 3) / 255);
}

struct StackCase {
    std::string name;
    AffineTransform transform;
    Color3B color = Color3B::WHITE;
    uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool fastPaths = true;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class StackedQuadTest : public RenderTest, public ::testing::WithParamInterface<StackCase> {
protected:
    RefPtr<Surface> blob = makeTexture(24, 24, blobTexel);
    RefPtr<Surface> background = makeTexture(20, 20, [](int x, int y) {
        const uint32_t a = 60 + (x * 11 + y * 5) % 150;  // translucent, so every stacked layer shows
        return argb(a, a * x / 20, a * y / 20, a / 3);
    });

    // Frames of the background and `count` stacked quads; `separate` touches a far corner of
    // the target between the quads of a stack, and after it otherwise, so both end alike.
    RefPtr<RenderTarget> render(const StackCase& c, int count, bool separate)
    {
        RefPtr<RenderTarget> target = screen(96, 96);
        renderer.setFastPathsEnabled(c.fastPaths);
        renderer.setPartialRedraw(true);
        renderer.pushTarget(target);
        QuadCommand quad = plainQuad(blob, 0, 0);
        quad.transform = c.transform, quad.color = c.color, quad.opacity = c.opacity, quad.blend = c.blend;
        QuadCommand under = plainQuad(background, 0, 0);
        under.size = {80, 80};
        auto touchCorner = [&] { renderer.drawSolid({2, 2}, AffineTransform::translation(92, 0), {250, 10, 10, 255}); };
        for (int frame = 0; frame < 3; ++frame) {  // the later frames draw from resting copies
            renderer.clear({0, 0, 0, 0});
            renderer.drawQuad(under);
            for (int i = 0; i < count; ++i) {
                renderer.drawQuad(quad);
                if (separate)
                    touchCorner();
            }
            if (!separate)
                touchCorner();
        }
        renderer.popTarget();
        return target;
    }
};

TEST_P(StackedQuadTest, StackDrawsTheSamePixelsAsSeparateQuads)
{
    for (int count : {2, 5}) {
        RefPtr<RenderTarget> stacked = render(GetParam(), count, false);
        RefPtr<RenderTarget> separate = render(GetParam(), count, true);
        int differing = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                differing += at(*stacked->surface(), x, y) != at(*separate->surface(), x, y);
        EXPECT_EQ(differing, 0) << count << " stacked";
    }
    // The stack changed the picture over the background at all (a quad that never showed
    // would pass the comparison too).
    RefPtr<RenderTarget> once = render(GetParam(), 1, false);
    RefPtr<RenderTarget> five = render(GetParam(), 5, false);
    EXPECT_NE(once->readPixelsUpright(), five->readPixelsUpright());
}

const AffineTransform kStraight = AffineTransform::translation(30.4f, 20.6f) * AffineTransform::scaling(1.7f, 1.7f);
const AffineTransform kTurned = AffineTransform::translation(48, 30) * AffineTransform::rotation(0.7f) *
                                AffineTransform::scaling(1.4f, 1.6f);
const AffineTransform kWholePixels = AffineTransform::translation(20, 30);

INSTANTIATE_TEST_SUITE_P(
    Quads, StackedQuadTest,
    ::testing::Values(StackCase{"Straight", kStraight}, StackCase{"Turned", kTurned},
                      StackCase{"WholePixels", kWholePixels},
                      StackCase{"FadedTurned", kTurned, Color3B::WHITE, 140},
                      StackCase{"FadedStraight", kStraight, Color3B::WHITE, 90},
                      StackCase{"Tinted", kTurned, Color3B(255, 120, 40)},
                      StackCase{"TintedFaded", kStraight, Color3B(90, 200, 255), 170},
                      StackCase{"Additive", kTurned, Color3B::WHITE, 200, BlendFunc::ADDITIVE},
                      StackCase{"AdditiveStraight", kStraight, Color3B::WHITE, 255, BlendFunc::ADDITIVE},
                      StackCase{"NonPremultiplied", kStraight, Color3B::WHITE, 255, BlendFunc::ALPHA_NON_PREMULTIPLIED},
                      StackCase{"GeneralPath", kTurned, Color3B::WHITE, 160, BlendFunc::ALPHA_PREMULTIPLIED, false}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return info.param.name; });

}  // namespace
}  // namespace stage::testing
