// Image views and texts: pictures by file and frame, size adaptation, the label's settings, and
// bitmap-font descriptors.

#include "UiTestSupport.h"

#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

#include <filesystem>

namespace stage::uitest {
namespace {

using ui::ImageView;
using ui::Text;
using ui::TextBMFont;

using ImageAndTextTest = UiTest;

// Checks that image views and texts pass their settings on to the sprite or label that draws them,
// and who decides the size: the content, or a custom size once adaptation is off. Pictures come
// from files, from a frame handed over directly and from the frame cache. Texts are tried with a
// font, without one until a default is set, and through descriptor files. Loads that fail must
// leave the former picture, font or descriptor in place.
TEST_F(ImageAndTextTest, ImageViewFollowsItsPictureUnlessGivenASize)
{
    writePicture("a.png", 50, 30, kRed);
    writePicture("b.png", 20, 60, kGreen);
    ImageView* image = ImageView::create("a.png");
    image->setPosition(100, 100);
    scene->addChild(image);
    EXPECT_EQ(image->getContentSize(), (Size{50, 30}));
    EXPECT_EQ(image->getVirtualRenderer(), image->getRenderer());

    image->loadTexture("missing.png");
    EXPECT_EQ(image->getResourceName(), "a.png");

    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage("b.png");
    // Shorter than the 60 high texture, so the size below shows that the frame's rectangle counts
    // and not the whole texture.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, {0, 0, 20, 40});
    image->setSpriteFrame(frame);
    EXPECT_TRUE(image->getRenderer()->isFrameDisplayed(frame));
    EXPECT_EQ(image->getContentSize(), (Size{20, 40}));

    // setSpriteFrame needed no name; loading as PLIST looks the frame up by the one given here.
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "frame.png");
    image->loadTexture("frame.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(image->getResourceName(), "frame.png");

    image->ignoreContentAdaptWithSize(false);
    image->setContentSize({40, 20});
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleY(), 0.5f);
    // The custom size stays, so the scale must be worked out anew for the 50 wide picture: 40 / 50
    // = 0.8.
    image->loadTexture("a.png");
    EXPECT_EQ(image->getContentSize(), (Size{40, 20}));
    EXPECT_FLOAT_EQ(image->getRenderer()->getScaleX(), 0.8f);
    stage->step();
    EXPECT_TRUE(nearColor(stage->pixelAt({100, 100}), kRed)) << "drawn stretched around its centre";
    EXPECT_TRUE(nearColor(stage->pixelAt({118, 100}), kRed));
    // Around (100, 100) the stretched image covers x 80 to 120 and y 90 to 110. Unstretched, 30
    // high, it would reach y 115 and this pixel would be red.
    EXPECT_TRUE(nearColor(stage->pixelAt({100, 112}), Color4B::BLACK));
}

TEST_F(ImageAndTextTest, TextHandsItsSettingsToTheLabel)
{
    Text* text = Text::create("Hello", STAGE_TEST_FONT, 20);
    scene->addChild(text);
    // Fetched once and read to the end of the test, so later settings must reach this same label
    // and not a replacement.
    Label* label = text->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text->getVirtualRenderer(), label);
    EXPECT_EQ(text->getContentSize(), label->getContentSize());
    EXPECT_GT(text->getContentSize().width, 20);

    text->setTextAreaSize({200, 80});
    text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    text->setTextVerticalAlignment(TextVAlignment::BOTTOM);
    text->setTextColor({1, 2, 3, 255});
    text->setString("Two\nlines");
    EXPECT_EQ(label->getDimensions(), (Size{200, 80}));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_EQ(label->getTextColor(), (Color4B{1, 2, 3, 255}));
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(text->getContentSize(), (Size{200, 80}));
    // The middle of the 200 × 80 text area.
    EXPECT_EQ(label->getPosition(), (Vec2{100, 40}));

    text->setFontName("missing.ttf");
    EXPECT_EQ(text->getFontName(), STAGE_TEST_FONT) << "a font that does not load is not taken";

    // From here on the content size sets the label's dimensions, in place of the text area given
    // above.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize({120, 50});
    EXPECT_EQ(label->getDimensions(), (Size{120, 50})) << "laid out in its own size";
}

TEST_F(ImageAndTextTest, TextWithoutAFontKeepsItsSettingsUntilOneLoads)
{
    Text* text = Text::create();
    text->setString("Later");
    text->setFontSize(18);
    EXPECT_EQ(text->getLabel(), nullptr);
    EXPECT_EQ(text->getString(), "Later");

    Text::setDefaultFontName(STAGE_TEST_FONT);
    // Setting the default does not reach the text by itself in this test; the next setting made on
    // it is what has the label created, with the string and size kept so far.
    text->setTextColor(Color4B::BLACK);
    // The default is static, so it is reset before the ASSERT can end the test and leave it to
    // others.
    Text::setDefaultFontName("");
    ASSERT_NE(text->getLabel(), nullptr);
    EXPECT_EQ(text->getLabel()->getString(), "Later");
    EXPECT_FLOAT_EQ(text->getLabel()->getTTFConfig().fontSize, 18);
}

TEST_F(ImageAndTextTest, BitmapFontsAreDescribedFacesOrFacesNamedDirectly)
{
    const std::string font = STAGE_TEST_FONT;
    // copy_file does not create the folder it copies into.
    std::filesystem::create_directories(path("fonts"));
    std::filesystem::copy_file(font, path("fonts/face.ttf"));
    writeText("fonts/title.fnt", R"({"face": "face.ttf", "size": 36, "color": [250, 200, 10]})");
    // It names no face, so it must be refused.
    writeText("fonts/broken.fnt", R"({"size": 12})");
    // There is no fonts/fonts/face.ttf beside this descriptor, so the face has to be found as an
    // asset path. The size is left out to get the default.
    writeText("fonts/elsewhere.fnt", R"({"face": "fonts/face.ttf"})");

    TextBMFont* title = TextBMFont::create("Yes", "fonts/title.fnt");
    ASSERT_NE(title->getLabel(), nullptr);
    EXPECT_EQ(title->getFontName(), path("fonts/face.ttf")) << "beside the descriptor";
    EXPECT_FLOAT_EQ(title->getFontSize(), 36);
    // The descriptor gives three numbers; the alpha is filled in as 255.
    EXPECT_EQ(title->getTextColor(), (Color4B{250, 200, 10, 255}));
    EXPECT_EQ(title->getLabel()->getString(), "Yes");

    title->setFntFile("fonts/broken.fnt");
    // Two failures in a row, one for the content and one for the file; the checks below expect the
    // first descriptor still in force.
    title->setFntFile("fonts/missing.fnt");
    EXPECT_EQ(title->getFntFile(), "fonts/title.fnt");
    EXPECT_FLOAT_EQ(title->getFontSize(), 36);

    title->setFntFile("fonts/elsewhere.fnt");
    EXPECT_EQ(title->getFontName(), "fonts/face.ttf") << "as an asset path";
    EXPECT_FLOAT_EQ(title->getFontSize(), TextBMFont::kDefaultFontSize);

    // A font file in place of a descriptor is taken as the face itself, in the default size.
    TextBMFont* direct = TextBMFont::create("No", font);
    EXPECT_EQ(direct->getFontName(), font);
    EXPECT_FLOAT_EQ(direct->getFontSize(), TextBMFont::kDefaultFontSize);
    EXPECT_NE(dynamic_cast<Text*>(direct), nullptr) << "a bitmap-font text is a text";
}

}  // namespace
}  // namespace stage::uitest
