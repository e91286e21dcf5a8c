// Fast paths (pixman operators and cached resampled copies of resting quads) give the pixels of
// the general path, within one step per channel.

#include "RenderTestSupport.h"

#include "render/TransformedCopies.h"

namespace stage::testing {
namespace {

// Translucent texels with a sharp edge, premultiplied.
uint32_t translucentTexel(int x, int y)
{
    // Alpha is 0 for the first four columns and 80 to 255 after them, which makes the sharp edge:
    // at y = 0 it jumps from 0 at x = 3 to 132 at x = 4.
    uint32_t a = x < 4 ? 0 : 80 + (x * 13 + y * 7) % 176;
    // Within 40 by 30 texels each colour is a fraction of alpha, so no channel exceeds it.
    return argb(a, a * x / 40, a * y / 30, a / 2);
}

class FastPathTest : public RenderTest {
protected:
    RefPtr<Surface> texture = makeTexture(40, 30, translucentTexel);
    RefPtr<Surface> background = makeTexture(96, 170, distinctTexel);

    std::vector<QuadCommand> scene() const
    {
        std::vector<QuadCommand> quads;
        QuadCommand bg = plainQuad(background, 0, 0);
        // Stretches 96 by 170 texels over the whole design area, so every other quad blends with
        // something already drawn.
        bg.size = {160, 284.44f};
        quads.push_back(bg);
        auto add = [&](AffineTransform t, auto&& tweak) {
            QuadCommand q = plainQuad(texture, 0, 0);
            q.transform = t;
            tweak(q);
            quads.push_back(q);
        };
        auto none = [](QuadCommand&) {};
        add(AffineTransform::translation(10.3f, 20.7f), none);
        add(AffineTransform::translation(60.5f, 40.1f) * AffineTransform::scaling(1.3f, 0.8f), [](QuadCommand& q) { q.opacity = 170; });
        add(AffineTransform::translation(80, 120) * AffineTransform::rotation(0.6f), none);
        add(AffineTransform::translation(40, 200) * AffineTransform::rotation(-2.1f) * AffineTransform::scaling(1.5f, 1.5f),
            [](QuadCommand& q) { q.sampling = Sampling::Nearest; });
        add(AffineTransform::translation(130, 250), [](QuadCommand& q) { q.flipX = true; q.opacity = 90; });  // partly off the frame
        add(AffineTransform::translation(20, 90.25f), [](QuadCommand& q) {
            // The area is 20 wide and 30 tall while the quad is 30 by 20, because a rotated source
            // swaps its sides.
            q.sourceRect = {4, 2, 20, 30};
            q.size = {30, 20};
            q.sourceRotated = true;
            q.blend = BlendFunc::ADDITIVE;
        });
        add(AffineTransform::translation(100, 60) * AffineTransform::rotation(1.0f), [](QuadCommand& q) {
            // Adds no source colour and only scales the target by one minus source alpha, so the
            // quad cuts a hole in what lies below.
            q.blend = {BLEND_ZERO, BLEND_ONE_MINUS_SRC_ALPHA};
        });
        return quads;
    }

    RefPtr<RenderTarget> render(bool fastPaths, int frames)
    {
        RefPtr<RenderTarget> target = RenderTarget::createScreen(270, 480, Size(160, 284.44f));
        renderer.setFastPathsEnabled(fastPaths);
        renderer.pushTarget(target);
        for (int i = 0; i < frames; ++i) {
            // Each frame starts empty, so only the last one decides the pixels and one frame can
            // be compared with three.
            renderer.clear({0, 0, 0, 0});
            for (const QuadCommand& q : scene())
                renderer.drawQuad(q);
        }
        renderer.popTarget();
        return target;
    }
};

TEST_F(FastPathTest, RestingAndMovingQuadsMatchTheGeneralPath)
{
    // Has to come before any fast frame: the check for zero bytes shows that the general path
    // stores no copies, and a fast frame would have stored some.
    RefPtr<RenderTarget> general = render(false, 1);
    EXPECT_EQ(texture->transformedCopies().bytes(), 0u);
    for (int frames : {1, 3}) {  // first sight resamples on the fly; later frames use cached copies
        RefPtr<RenderTarget> fast = render(true, frames);
        const Surface &a = *general->surface(), &b = *fast->surface();
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                worst = std::max(worst, channelDistance(at(a, x, y), at(b, x, y)));
        EXPECT_LE(worst, 1) << frames << " frame(s)";
    }
    EXPECT_GT(texture->transformedCopies().bytes(), 0u);
    EXPECT_GT(background->transformedCopies().bytes(), 0u);
}

TEST_F(FastPathTest, ChangedTextureIsNotDrawnFromAStaleCopy)
{
    // Two frames, so that copies of the old texels are stored before the texture changes.
    render(true, 2);
    for (int y = 0; y < texture->height(); ++y)
        for (int x = 0; x < texture->width(); ++x)
            texture->row(y)[x] = argb(255, 0, 200, 0);
    // The loop writes straight into the rows, so the change is announced here, before the next
    // draw.
    texture->touch();
    // The fast frame is drawn first, while the copies of the old texels may still be there; the
    // general one then gives the right picture.
    RefPtr<RenderTarget> fast = render(true, 1), general = render(false, 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 270; ++x)
            ASSERT_LE(channelDistance(at(*fast->surface(), x, y), at(*general->surface(), x, y)), 1) << x << "," << y;
}

}  // namespace
}  // namespace stage::testing
