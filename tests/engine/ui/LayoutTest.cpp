// Panels on screen: background colours and pictures, clipping of what they hold, and the clipping
// brackets a subclass uses to draw outside the clip.

#include "UiTestSupport.h"

#include "render/Renderer.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "ui/Layout.h"
#include "ui/WidgetTree.h"

namespace stage::uitest {
namespace {

using ui::Layout;
using ColorType = Layout::BackGroundColorType;

// A panel that draws its last child outside its clip, as the game's icon list draws its lift layer.
class LiftingLayout : public Layout {
public:
    static LiftingLayout* create() { return makeAutoreleased<LiftingLayout>(); }
    // Takes the place of the base drawing: every child but the last is drawn between beginClip and
    // endClip, and the last one after the clip has been closed, which is what lets it show outside
    // the panel.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override
    {
        if (!isVisible())
            return;
        const AffineTransform transform = parentTransform * getNodeToParentTransform();
        const auto& children = getChildren();
        // The clip gets the same transform as the children, so both move with the panel. The
        // result says whether a clip was opened, and endClip runs only if it was, to keep the
        // brackets paired.
        const bool clipped = beginClip(renderer, transform);
        // Written as i + 1 < size because size - 1 would wrap round to a huge value on an empty
        // list. With a single child the loop does nothing and that child is drawn below,
        // unclipped.
        for (size_t i = 0; i + 1 < children.size(); ++i)
            children[i]->visit(renderer, transform);
        if (clipped)
            endClip(renderer);
        if (!children.empty())
            children.back()->visit(renderer, transform);
    }
};

class LayoutTest : public UiTest {
protected:
    // A 100 × 100 panel at (100, 100).
    template <class Panel = Layout>
    Panel* addPanel()
    {
        Panel* panel = Panel::create();
        panel->setContentSize({100, 100});
        panel->setPosition(100, 100);
        scene->addChild(panel);
        return panel;
    }
    // A 100 × 100 red square centred on the panel's right edge.
    Sprite* addOverhang(Layout* panel)
    {
        // In world points the square spans x 150..250 and y 100..200, so x 170 lies inside the
        // panel and x 230 in the part that sticks out.
        Sprite* sprite = Sprite::create(writePicture("red.png", 100, 100, kRed));
        sprite->setPosition(100, 50);
        panel->addChild(sprite);
        return sprite;
    }
    Color4B at(Vec2 point)
    {
        // A frame has to run first, so that the pixel read back shows the changes made since the
        // last one.
        stage->step();
        return stage->pixelAt(point);
    }
};

TEST_F(LayoutTest, BackgroundColoursFillThePanel)
{
    Layout* panel = addPanel();
    EXPECT_TRUE(nearColor(at({150, 150}), Color4B::BLACK)) << "no background by default";

    panel->setBackGroundColorType(ColorType::SOLID);
    panel->setBackGroundColor(Color3B::BLUE);
    EXPECT_TRUE(nearColor(at({150, 150}), kBlue));
    EXPECT_TRUE(nearColor(at({205, 150}), Color4B::BLACK)) << "only the panel's rectangle";

    // Half opacity over the black stage: 255 × 128 / 255 = 128 in the blue channel.
    panel->setBackGroundColorOpacity(128);
    EXPECT_TRUE(nearColor(at({150, 150}), {0, 0, 128, 255}));

    panel->setBackGroundColorType(ColorType::GRADIENT);
    panel->setBackGroundColor(Color3B::RED, Color3B::BLUE);
    // The opacity of 128 set above would otherwise carry over and darken both ends of the
    // gradient.
    panel->setBackGroundColorOpacity(255);
    // One point below the top edge the blend has already run about 1 %, some 2.5 of 255, which is
    // more than the default tolerance of 2.
    EXPECT_TRUE(nearColor(at({150, 199}), kRed, 8)) << "the start colour at the top";
    EXPECT_TRUE(nearColor(at({150, 101}), kBlue, 8));

    // The panel now reaches x 300, so x 290 was outside it before. At half height the gradient is
    // an even mix of red and blue, 128 each.
    panel->setContentSize({200, 100});
    EXPECT_TRUE(nearColor(at({290, 150}), {128, 0, 128, 255}, 8)) << "the background follows the size";

    panel->setBackGroundColorType(ColorType::NONE);
    EXPECT_TRUE(nearColor(at({150, 150}), Color4B::BLACK));
}

TEST_F(LayoutTest, BackgroundPictureIsStretchedUnderTheContent)
{
    Layout* panel = addPanel();
    panel->setBackGroundImage(writePicture("green.png", 10, 10, kGreen));
    ASSERT_NE(panel->getBackGroundImageRenderer(), nullptr);
    Sprite* child = Sprite::create(writePicture("small.png", 20, 20, kYellow));
    child->setPosition(50, 50);
    panel->addChild(child);
    // 5 points in from the top left corner. A 10 × 10 picture drawn at its own size in the middle
    // would not reach this far, so green here shows the stretching.
    EXPECT_TRUE(nearColor(at({105, 195}), kGreen));
    EXPECT_TRUE(nearColor(at({150, 150}), kYellow));
    panel->removeBackGroundImage();
    EXPECT_TRUE(nearColor(at({105, 195}), Color4B::BLACK));
}

TEST_F(LayoutTest, ClippingHidesWhatLiesOutside)
{
    Layout* panel = addPanel();
    addOverhang(panel);
    EXPECT_TRUE(nearColor(at({170, 150}), kRed));
    EXPECT_TRUE(nearColor(at({230, 150}), kRed)) << "not clipped by default";
    panel->setClippingEnabled(true);
    EXPECT_TRUE(nearColor(at({170, 150}), kRed));
    EXPECT_TRUE(nearColor(at({230, 150}), Color4B::BLACK));
}

TEST_F(LayoutTest, SubclassesMayDrawOutsideTheClip)
{
    auto* panel = addPanel<LiftingLayout>();
    panel->setClippingEnabled(true);
    // Has to come before the lifted sprite, because visit leaves the last child unclipped.
    addOverhang(panel);
    Sprite* lifted = Sprite::create(writePicture("blue.png", 20, 20, kBlue));
    // World centre (250, 120), 50 points to the right of the panel's edge.
    lifted->setPosition(150, 20);
    panel->addChild(lifted);
    EXPECT_TRUE(nearColor(at({230, 150}), Color4B::BLACK)) << "the other children are clipped";
    EXPECT_TRUE(nearColor(at({250, 120}), kBlue)) << "the last one is not";
}

TEST_F(LayoutTest, WidgetsAreFoundInTheTree)
{
    Layout* panel = addPanel();
    panel->setName("panel");
    // A plain node between two widgets: the walk has to pass through it to reach inner, but must
    // not report it.
    Node* plain = Node::create();
    panel->addChild(plain);
    Widget* inner = Widget::create();
    inner->setName("inner");
    plain->addChild(inner);
    Widget* twin = Widget::create();
    twin->setName("inner");
    panel->addChild(twin);

    std::vector<std::string> names;
    ui::forEachWidget(scene, [&](Widget* widget) { names.push_back(widget->getName()); });
    EXPECT_EQ(names, (std::vector<std::string>{"panel", "inner", "inner"}));
    // twin is a direct child of the panel and inner lies one level deeper, so a breadth-first
    // search would return twin.
    EXPECT_EQ(ui::seekWidgetByName(scene, "inner"), inner) << "depth first";
    EXPECT_EQ(ui::seekWidgetByName(scene, "none"), nullptr);
    EXPECT_EQ(ui::seekWidgetByName(nullptr, "inner"), nullptr);
}

}  // namespace
}  // namespace stage::uitest
