/*
 * Draws a green 8 × 4 layer through a clipping node and reads back which columns of the target
 * show it. The fixture's stencil has three steps of alpha, so the threshold and the inversion each
 * change the row of '#' and '.' that a drawing gives. Other tests cover a missing stencil, the
 * transform the stencil is drawn with, and how it enters and leaves the stage together with its
 * node. Stencils are anchored at their corner, so their columns line up with the target's.
 */
#include "SceneTestSupport.h"

#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"

namespace stage {
namespace {

using namespace scenetest;

class ClippingNodeTest : public SceneTest {
protected:
    // 8 × 4: opaque in columns 0-3, alpha 100 in columns 4-5, transparent in 6-7.
    static Sprite* steppedStencil()
    {
        // Alpha 100 is about 0.39 of full, so the middle step lies between the thresholds 0.2 and
        // 0.5 used by the cases.
        Texture2D* texture = Texture2D::createWithImage(makeImage(8, 4, [](int x, int) {
            return x < 4 ? kWhite : x < 6 ? Color4B{255, 255, 255, 100} : kClear;
        }));
        Sprite* stencil = Sprite::createWithTexture(texture);
        stencil->setAnchorPoint({0, 0});
        return stencil;
    }

    static LayerColor* greenContent() { return LayerColor::create(kGreen, 8, 4); }

    // The columns of the bottom row that show the content.
    static std::string shownColumns(const Image& image)
    {
        std::string columns;
        for (int x = 0; x < image.width(); ++x)
            columns += designPixel(image, x, 0).a > 0 ? '#' : '.';
        return columns;
    }
};

struct ClipCase {
    float threshold;
    bool inverted;
    // One character for each of the eight columns, '#' where the content shows.
    const char* shown;
};

TEST_F(ClippingNodeTest, ContentShowsWhereTheStencilPassesTheThreshold)
{
    const ClipCase cases[] = {
        {1.0f, false, "######.."},  // any stencil pixel drawn counts
        {0.5f, false, "####...."},  // alpha 100 is below one half
        {0.2f, false, "######.."},
        {1.0f, true, "......##"},
        {0.5f, true, "....####"},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "threshold " << c.threshold << " inverted " << c.inverted);
        // Every case gets its own node and stencil, so no setting carries over from the case
        // before.
        ClippingNode* clipper = ClippingNode::create(steppedStencil());
        clipper->setAlphaThreshold(c.threshold);
        clipper->setInverted(c.inverted);
        EXPECT_FLOAT_EQ(clipper->getAlphaThreshold(), c.threshold);
        EXPECT_EQ(clipper->isInverted(), c.inverted);
        clipper->addChild(greenContent());
        const Image image = render(8, 4, [&] { clipper->visit(); });
        EXPECT_EQ(shownColumns(image), c.shown);
        // Column 3 is opaque in the stencil, so it shows the content in each plain case and hides
        // it in each inverted one. Row 3 is the top row, which shownColumns doesn't look at.
        EXPECT_TRUE(nearColor(designPixel(image, 3, 3), c.inverted ? kClear : kGreen));
    }
}

TEST_F(ClippingNodeTest, DefaultsToAnyDrawnStencilPixelAndNoInversion)
{
    ClippingNode* clipper = ClippingNode::create();
    EXPECT_FLOAT_EQ(clipper->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clipper->isInverted());
    EXPECT_EQ(clipper->getStencil(), nullptr);
}

TEST_F(ClippingNodeTest, WithoutAStencilChildrenAreDrawnUnclipped)
{
    ClippingNode* clipper = ClippingNode::create();
    clipper->addChild(greenContent());
    EXPECT_EQ(shownColumns(render(8, 4, [&] { clipper->visit(); })), "########");
}

TEST_F(ClippingNodeTest, TheStencilIsDrawnWithTheClippingNodesTransform)
{
    // The stencil is two columns wide and its node stands at x = 2, so only columns 2 and 3 may
    // show. A stencil drawn without the node's transform would open columns 0 and 1 instead.
    Texture2D* solid = Texture2D::createWithImage(solidImage(2, 4, kWhite));
    Sprite* stencil = Sprite::createWithTexture(solid);
    stencil->setAnchorPoint({0, 0});
    ClippingNode* clipper = ClippingNode::create(stencil);
    clipper->setPosition(2, 0);
    LayerColor* content = greenContent();
    content->setPosition(-2, 0);  // covers the whole target
    clipper->addChild(content);
    EXPECT_EQ(shownColumns(render(8, 4, [&] { clipper->visit(); })), "..##....");
}

TEST_F(ClippingNodeTest, TheStencilComesOnAndOffStageWithTheClippingNodeWithoutBeingAChild)
{
    Node* root = Node::create();
    // Entered by hand, as no director runs here. A child added to a running root comes on stage at
    // once, and the stencil has to follow.
    root->onEnter();
    Sprite* first = steppedStencil();
    ClippingNode* clipper = ClippingNode::create(first);
    EXPECT_FALSE(first->isRunning());
    root->addChild(clipper);
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(clipper->getChildrenCount(), 0u);

    // The test holds its own reference, since it still asks this stencil for its state after the
    // clipping node has been taken off.
    RefPtr<Sprite> second = steppedStencil();
    clipper->setStencil(second);
    // Swapping stencils on a running node takes the old one off stage and brings the new one on in
    // the same call.
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(clipper->getStencil(), second.get());

    root->removeChild(clipper);
    EXPECT_FALSE(second->isRunning());
    // Balances the onEnter called by hand above.
    root->onExit();
}

}  // namespace
}  // namespace stage
