// Buttons: which picture shows while normal, held and disabled (with and without the optional
// pictures), pictures from files and from sprite frames, size adaptation, and the title.

#include "UiTestSupport.h"

#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace stage::uitest {
namespace {

using ui::Button;

// Checks the look and size of a button through its renderers, one sprite each for normal, pressed
// and disabled. SetUp writes pictures whose colours and sizes tell them apart, and addButton puts
// a button made from them into the scene and steps the stage once. The tests then send touches or
// change settings and ask shownPicture which sprite is visible, backed by pixel colours where the
// drawing itself matters. An empty name stands for a picture the button does not have.
class ButtonTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        writePicture("normal.png", 80, 40, kRed);
        writePicture("pressed.png", 80, 40, kGreen);
        writePicture("disabled.png", 80, 40, kBlue);
        // Its size differs from the others', so that a change of picture shows in the button's
        // content size.
        writePicture("wide.png", 120, 30, kYellow);
    }

    Button* addButton(const std::string& pressed, const std::string& disabled)
    {
        Button* button = Button::create("normal.png", pressed, disabled);
        button->setPosition(320, 480);
        scene->addChild(button);
        stage->step();
        return button;
    }

    // The name of the one picture that shows, or "none".
    static std::string shownPicture(Button* button)
    {
        std::vector<std::string> shown;
        for (Sprite* sprite : {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()})
            if (sprite->isVisible())
                shown.push_back(sprite->getResourceName());
        // This does not stop the test: with two visible sprites it fails here and still returns
        // the first, in the order normal, pressed, disabled.
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? "none" : shown[0];
    }
};

TEST_F(ButtonTest, ShowsThePressedPictureWhileHeld)
{
    Button* button = addButton("pressed.png", "disabled.png");
    EXPECT_EQ(shownPicture(button), "normal.png");

    stage->touchDown(0, Vec2{320, 480});
    // The picture changes with the touch itself; the step is there to draw it for the pixel check.
    stage->step();
    EXPECT_EQ(shownPicture(button), "pressed.png");
    EXPECT_EQ(button->getVirtualRenderer(), button->getRendererClicked());
    EXPECT_TRUE(nearColor(stage->pixelAt({320, 480}), kGreen)) << "the pressed picture is what is drawn";

    // 180 units to the right is beyond the 80 wide button. The touch stays down, so moving back
    // inside presses the button again.
    stage->touchMove(0, Vec2{500, 480});
    EXPECT_EQ(shownPicture(button), "normal.png") << "the finger slid off";
    stage->touchMove(0, Vec2{330, 485});
    EXPECT_EQ(shownPicture(button), "pressed.png");
    stage->touchUp(0, Vec2{330, 485});
    stage->step();
    EXPECT_EQ(shownPicture(button), "normal.png");
    EXPECT_TRUE(nearColor(stage->pixelAt({320, 480}), kRed));
}

TEST_F(ButtonTest, WithoutAPressedPictureTheNormalOneGrowsWhileHeld)
{
    Button* button = addButton("", "");
    // The growth while held: 1 + 0.25 gives the 1.25 below. It goes to the sprite, so the button's
    // own scale and size do not change.
    button->setZoomScale(0.25f);
    stage->touchDown(0, Vec2{320, 480});
    EXPECT_EQ(shownPicture(button), "normal.png");
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "the button's own scale stays free for the game's squash";
    EXPECT_EQ(button->getContentSize(), (Size{80, 40}));
    stage->touchUp(0, Vec2{320, 480});
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, NotBrightShowsTheDisabledPictureOrAGreyTint)
{
    Button* withPicture = addButton("pressed.png", "disabled.png");
    withPicture->setBright(false);
    EXPECT_EQ(shownPicture(withPicture), "disabled.png");
    withPicture->setBright(true);
    EXPECT_EQ(shownPicture(withPicture), "normal.png");

    Button* tinted = addButton("pressed.png", "");
    // setEnabled changes the look as setBright does. Lacking a disabled picture, the normal sprite
    // turns grey, and white again once enabled.
    tinted->setEnabled(false);
    EXPECT_EQ(shownPicture(tinted), "normal.png");
    EXPECT_EQ(tinted->getRendererNormal()->getColor(), Color3B::GRAY);
    tinted->setEnabled(true);
    EXPECT_EQ(tinted->getRendererNormal()->getColor(), Color3B::WHITE);

    // A disabled picture given later shows at once.
    tinted->setBright(false);
    tinted->loadTextureDisabled("disabled.png");
    EXPECT_EQ(shownPicture(tinted), "disabled.png");
}

TEST_F(ButtonTest, PicturesComeFromFilesOrSpriteFramesAndMayBeReplaced)
{
    Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage("wide.png");
    ASSERT_NE(sheet, nullptr);
    // One half of the 120 wide sheet. "half.png" is a name in the cache and not a file, so it has
    // to be loaded as PLIST.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(sheet, {0, 0, 60, 30}), "half.png");

    Button* button = addButton("pressed.png", "");
    EXPECT_EQ(button->getContentSize(), (Size{80, 40})) << "the normal picture's size";

    button->loadTextureNormal("half.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(shownPicture(button), "half.png");
    EXPECT_EQ(button->getContentSize(), (Size{60, 30}));

    button->loadTextureNormal("wide.png");
    EXPECT_EQ(button->getContentSize(), (Size{120, 30}));

    button->loadTextureNormal("missing.png");
    // An empty name is treated like a missing file: the pressed picture stays, as the touch below
    // shows.
    button->loadTexturePressed("", Widget::TextureResType::LOCAL);
    EXPECT_EQ(shownPicture(button), "wide.png") << "a missing picture changes nothing";
    stage->touchDown(0, Vec2{320, 480});
    EXPECT_EQ(shownPicture(button), "pressed.png");
    stage->touchUp(0, Vec2{320, 480});
}

TEST_F(ButtonTest, ACustomSizeStretchesEveryPicture)
{
    Button* button = addButton("pressed.png", "disabled.png");
    // Comes before the size is set: while adaptation is on, the picture decides the size, as the
    // end of this test shows.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize({160, 20});
    EXPECT_EQ(button->getContentSize(), (Size{160, 20}));
    // 160 / 80 is 2 and 20 / 40 is 0.5; the sprites sit in the middle of the new size.
    for (Sprite* sprite : {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()}) {
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);
        EXPECT_EQ(sprite->getPosition(), (Vec2{80, 10}));
    }
    button->loadTextureNormal("wide.png");
    EXPECT_EQ(button->getContentSize(), (Size{160, 20})) << "a new picture keeps the custom size";

    // The size now comes from the picture loaded in the meantime, 120 × 30, not from the first
    // one.
    button->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(button->getContentSize(), (Size{120, 30}));
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, TitleIsCentredInTheDefaultOrGivenFont)
{
    Button* button = addButton("", "");
    button->setTitleText("Go");
    EXPECT_EQ(button->getTitleRenderer(), nullptr) << "no font known yet";

    ui::Text::setDefaultFontName(STAGE_TEST_FONT);
    // The title text set earlier was kept. This setting arrives when a font is known, and so
    // brings the label into being.
    button->setTitleFontSize(20);
    // The default is shared by all texts. It is reset ahead of the ASSERT, which on failure leaves
    // the test and would skip a later reset.
    ui::Text::setDefaultFontName("");
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    Label* title = button->getTitleRenderer();
    EXPECT_EQ(title->getString(), "Go");
    EXPECT_EQ(title->getPosition(), (Vec2{40, 20}));
    EXPECT_EQ(title->getAnchorPoint(), (Vec2{0.5f, 0.5f}));

    // title is read again below, so a change of font must keep the same label object.
    button->setTitleFontName(STAGE_TEST_FONT);
    button->setTitleText("Again");
    button->setTitleColor(Color3B::BLUE);
    EXPECT_EQ(title->getString(), "Again");
    EXPECT_EQ(title->getColor(), Color3B::BLUE);
    EXPECT_EQ(button->getContentSize(), (Size{80, 40})) << "the picture, not the title, sizes the button";
}

}  // namespace
}  // namespace stage::uitest
