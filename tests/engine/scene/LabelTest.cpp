/*
 * Lays out text with a real font, draws the label alone into an offscreen target and checks the
 * result by its ink: the box around the inked pixels and the colour of the fullest one.
 * LabelTest::draw makes a Picture from a node, and the tests compare it with the label's content
 * size, its line count or another drawing. Exact glyph shapes are not compared, so the limits
 * leave a little slack for the font's side bearings and rounding. The director supplies the
 * renderer and the pixel scale, so each test drops it at the end.
 */
#include "scene/Label.h"

#include "app/View.h"
#include "core/Ref.h"
#include "render/Renderer.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace stage {
namespace {

// The font's path comes in as a macro. The tests expect getTTFConfig to hand back this same
// string.
constexpr const char* kFont = STAGE_TEST_FONT;

// A label's pixels, drawn alone into an offscreen target at one pixel a point.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight, rows top-down

    // Four bytes a pixel in RGBA order, so [3] is the alpha. The caller must keep x and y inside
    // the picture.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }

    // The box of pixels with any ink, top-down rows, right and bottom exclusive.
    struct Box {
        // The limits start the wrong way round, so the first inked pixel sets all four. A single
        // pixel at (3, 5) gives left 3, right 4, top 5 and bottom 6.
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        // Holds only for the untouched starting values, as one inked pixel already puts right
        // beyond left.
        bool empty() const { return right < left; }
        int centerX() const { return (left + right) / 2; }
        int centerY() const { return (top + bottom) / 2; }
    };
    Box ink() const
    {
        Box box;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y)[3] > 0) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
                }
        return box;
    }
    // The most opaque pixel: inside a stroke, where the colour is the text's own.
    const uint8_t* fullest() const
    {
        // Starts from the first pixel, so the picture must have at least one. With no ink at all
        // this returns that transparent pixel.
        const uint8_t* best = at(0, 0);
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i + 3] > best[3])
                best = &rgba[i];
        return best;
    }
};

class LabelTest : public ::testing::Test {
protected:
    // Drops the singleton with its view and renderer, so a test that sets a view at scale 2
    // doesn't change the text size of the next.
    void TearDown() override { Director::destroyInstance(); }

    // Dimensions of zero leave the label free to grow. A width alone makes it wrap, with the
    // height following the lines, and both together fix its box.
    static Label* make(const std::string& text, float size = 24, Size dimensions = {},
                       TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP)
    {
        Label* label = Label::createWithTTF(text, kFont, size, dimensions, h, v);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can be used only in functions
        // returning void. A null label is still returned, after the failure is recorded.
        EXPECT_NE(label, nullptr);
        return label;
    }

    // Draws `node` with its lower-left corner at the target's, into a target `size` points big.
    static Picture draw(Node* node, Size size)
    {
        // The renderer can be asked for without any scene running, so the node is visited directly
        // and needs no parent.
        Renderer& renderer = *Director::getInstance()->getRenderer();
        RefPtr<RenderTarget> target = RenderTarget::createOffscreen(static_cast<int>(size.width), static_cast<int>(size.height));
        renderer.pushTarget(target);
        // The target is cleared to transparent, so any alpha found later is the text's ink.
        renderer.clear(Color4B::TRANSPARENT);
        // Anchor and position stay changed on the node after drawing; they don't alter its content
        // size.
        node->setAnchorPoint({0, 0});
        node->setPosition(0, 0);
        node->visit(renderer, AffineTransform::identity());
        renderer.popTarget();
        return {target->surface()->width(), target->surface()->height(), target->readPixelsUpright()};
    }
    // The content size is cut down to whole pixels, so a label 57.6 points wide is drawn into 57
    // columns.
    static Picture draw(Label* label) { return draw(label, label->getContentSize()); }

    // Holds the autoreleased labels and nodes for the length of a test, which is why the tests can
    // use plain pointers.
    AutoreleasePool pool;
};

TEST_F(LabelTest, ContentSizeFollowsTextAndWrapsAtAWidth)
{
    Label* label = make("Hi");
    const Size shortText = label->getContentSize();
    EXPECT_GT(shortText.width, 0);
    EXPECT_GT(shortText.height, 24 * 0.9f);  // at least the font size: a whole line box
    EXPECT_EQ(label->getStringNumLines(), 1);

    label->setString("Hi there, how are you today");
    const Size longText = label->getContentSize();
    EXPECT_GT(longText.width, shortText.width * 4);
    // Without a width the longer text stays on one line, so only the width may grow.
    EXPECT_FLOAT_EQ(longText.height, shortText.height);

    label->setWidth(120);
    const Size wrapped = label->getContentSize();
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(wrapped.width, 120);
    // The wrapped height is a whole number of line boxes, with no extra space between them by
    // default.
    EXPECT_FLOAT_EQ(wrapped.height, shortText.height * label->getStringNumLines());
    const Picture picture = draw(label);
    EXPECT_LE(picture.ink().right, 120);
    EXPECT_GT(picture.ink().right, 60);  // words fill the lines, not one word per line
}

TEST_F(LabelTest, WrappingBreaksBetweenWords)
{
    const float hello = make("Hello")->getContentSize().width;
    const float world = make("world")->getContentSize().width;
    // Room for "Hello wor": a line that took letters while they fit would end inside "world".
    Label* label = make("Hello world", 24, {make("Hello wor")->getContentSize().width, 0});
    // The width fits "Hello" and three more letters but not "world", so the whole second word has
    // to move down.
    EXPECT_EQ(label->getStringNumLines(), 2);
    const Picture picture = draw(label);
    Picture firstLine = picture, secondLine = picture;
    // Cutting the height is enough for the upper half, since ink() reads rows from the start and
    // stops at the height. The lower half below needs its leading rows erased as well, so that its
    // row 0 is the second line's first.
    firstLine.height = picture.height / 2;
    secondLine.height = picture.height - firstLine.height;
    secondLine.rgba.erase(secondLine.rgba.begin(), secondLine.rgba.begin() + firstLine.height * picture.width * 4);
    // Ink ends slightly off the measured width, which includes the space beside the last letter,
    // hence the 2 pixels.
    EXPECT_NEAR(firstLine.ink().right, hello, 2);
    EXPECT_NEAR(secondLine.ink().right, world, 2);
}

TEST_F(LabelTest, WordWiderThanTheBoxBreaksBetweenLetters)
{
    // With no space to break at, the word must be split between letters rather than run past the
    // 60 points.
    Label* label = make("Antidisestablishment", 24, {60, 0});
    EXPECT_GE(label->getStringNumLines(), 3);
    const Picture picture = draw(label);
    EXPECT_LE(picture.ink().right, 60);
    EXPECT_GT(picture.ink().right, 40);  // each line takes as many letters as fit
}

TEST_F(LabelTest, NewlinesBreakLines)
{
    // A newline at the end opens a second, empty line, and two in a row leave an empty line
    // between. A carriage return before the newline adds no line of its own.
    struct Case {
        const char* text;
        int lines;
    } cases[] = {{"A", 1}, {"A\nB", 2}, {"A\n", 2}, {"A\n\nB", 3}, {"A\r\nB", 2}};
    const float lineHeight = make("A")->getContentSize().height;
    for (const Case& c : cases) {
        Label* label = make(c.text);
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
        EXPECT_NEAR(label->getContentSize().height, lineHeight * c.lines, 1) << c.text;
        // Also shows that the control characters take up no width beside the letter.
        EXPECT_LT(label->getContentSize().width, 24) << c.text;  // as wide as one letter
    }
}

TEST_F(LabelTest, LineHeightAndSpacingSetTheDistanceBetweenLines)
{
    Label* label = make("A\nB\nC");
    // Read before any override, this is the font's own line height.
    const float natural = label->getLineHeight();
    EXPECT_NEAR(label->getContentSize().height, 3 * natural, 1);
    label->setLineSpacing(10);
    // Spacing goes between lines only: three lines have two gaps, which add 20.
    EXPECT_NEAR(label->getContentSize().height, 3 * natural + 2 * 10, 1);
    label->setLineSpacing(0);
    label->setLineHeight(50);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 50);
    // The set height replaces the font's own, so three lines make 3 × 50.
    EXPECT_NEAR(label->getContentSize().height, 150, 1);
}

TEST_F(LabelTest, AlignmentPlacesTheLinesInTheBox)
{
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        int expectLeft, expectRight, expectTop, expectBottom;  // -1: not checked
        bool centred;
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 6, -1, 10, -1, false},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, -1, 194, -1, 88, false},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, -1, -1, -1, -1, true},
    };
    Label* label = make("Hi", 24, {200, 100});
    for (const Case& c : cases) {
        // The same label is used throughout, so each change of alignment must move lines that were
        // already laid out.
        label->setAlignment(c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(200, 100));
        const Picture::Box ink = draw(label).ink();
        // An empty box still has its extreme starting values, which would make the comparisons
        // below meaningless, so the test stops here.
        ASSERT_FALSE(ink.empty());
        SCOPED_TRACE(::testing::Message() << "ink " << ink.left << "," << ink.top << " - " << ink.right << "," << ink.bottom);
        // The limits are one-sided: the ink must come near the edge it is aligned to, such as
        // within 6 points of the right edge at 200. The bottom limit of 88 out of 100 is looser,
        // since "Hi" has nothing below the baseline.
        if (c.expectLeft >= 0) {
            EXPECT_LE(ink.left, c.expectLeft);
        }
        if (c.expectTop >= 0) {
            EXPECT_LE(ink.top, c.expectTop);
        }
        if (c.expectRight >= 0) {
            EXPECT_GE(ink.right, c.expectRight);
        }
        if (c.expectBottom >= 0) {
            EXPECT_GE(ink.bottom, c.expectBottom);
        }
        if (c.centred) {
            EXPECT_NEAR(ink.centerX(), 100, 3);
            EXPECT_NEAR(ink.centerY(), 50, 6);  // capitals sit above the line's middle
        }
    }
}

TEST_F(LabelTest, LinesOutsideAFixedHeightAreClipped)
{
    Label* label = make("A\nB\nC\nD", 24, {100, 40});
    EXPECT_EQ(label->getContentSize(), Size(100, 40));
    // All four lines are still counted although a height of 40 can't hold them. What doesn't fit
    // is cut when drawing, not taken out of the layout.
    EXPECT_EQ(label->getStringNumLines(), 4);
    // Drawn into a taller target, no ink may leave the label's box.
    const Picture picture = draw(label, {100, 200});
    // The box stands at the bottom of the 200-row target, so its 40 points are rows 160 to 199,
    // and ink above row 160 would have left it.
    EXPECT_GE(picture.ink().top, 160);
}

TEST_F(LabelTest, TextColourNodeColourAndOpacityMultiply)
{
    struct Case {
        Color4B text;
        Color3B node;
        uint8_t opacity;
        uint8_t r, g, b, a;
    } cases[] = {
        {Color4B::WHITE, Color3B::WHITE, 255, 255, 255, 255, 255},
        {{255, 0, 0, 255}, Color3B::WHITE, 255, 255, 0, 0, 255},
        {{255, 255, 0, 255}, {0, 255, 255}, 255, 0, 255, 0, 255},
        {{0, 0, 255, 255}, Color3B::WHITE, 128, 0, 0, 255, 128},
        {{0, 0, 255, 128}, Color3B::WHITE, 255, 0, 0, 255, 128},
    };
    // One label throughout: each change of colour must show in the next drawing.
    Label* label = make("Ho", 40);
    for (const Case& c : cases) {
        // The three settings multiply channel by channel: yellow text under a cyan node keeps only
        // green. Alpha 128 comes out the same whether the text colour or the node's opacity brings
        // it in.
        label->setTextColor(c.text);
        label->setColor(c.node);
        label->setOpacity(c.opacity);
        const Picture picture = draw(label);
        // Pixels on a letter's edge are partly covered, which lowers their alpha, so the
        // comparison uses the fullest one.
        const uint8_t* p = picture.fullest();
        const std::vector<int> got{p[0], p[1], p[2], p[3]}, want{c.r, c.g, c.b, c.a};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 3) << "channel " << i << " of case with opacity " << int(c.opacity);
    }
}

TEST_F(LabelTest, ParentColourCascadesIntoTheText)
{
    Node* parent = Node::create();
    // Both cascades are switched on explicitly, so the test doesn't rest on the node's defaults.
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    Label* label = make("Ho", 40);
    parent->addChild(label);
    parent->setColor({255, 0, 0});
    parent->setOpacity(128);
    // Only the label is visited, not the parent. The red and the half opacity must therefore have
    // been passed down when they were set, after the label had been added.
    const Picture picture = draw(label);
    const uint8_t* p = picture.fullest();
    EXPECT_NEAR(p[0], 255, 3);
    EXPECT_NEAR(p[1], 0, 3);
    EXPECT_NEAR(p[3], 128, 3);
}

TEST_F(LabelTest, ChangesAfterDrawingShowInTheNextDrawing)
{
    Label* label = make("i", 40);
    // A fixed target size for all three drawings, so their ink boxes can be compared although the
    // label's own size changes.
    const Picture::Box before = draw(label, {200, 60}).ink();
    label->setString("WWW");
    const Picture::Box after = draw(label, {200, 60}).ink();
    EXPECT_GT(after.right - after.left, 3 * (before.right - before.left));
    label->setSystemFontSize(20);
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 20);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20);
    const Picture::Box smaller = draw(label, {200, 60}).ink();
    // Half the font size should halve the ink; 0.6 allows for rounding at small sizes.
    EXPECT_LT(smaller.right - smaller.left, (after.right - after.left) * 0.6);
}

TEST_F(LabelTest, TextIsMadeAtTheScreensPixelScale)
{
    // The share of inked pixels that are only partly opaque; a higher share means more blur. The
    // loop starts at 3 to step through the alpha bytes. A drawing without ink would give 0 / 0, a
    // NaN, and the comparison at the end would fail.
    auto softness = [](const Picture& picture) {
        int partial = 0, inked = 0;
        for (size_t i = 3; i < picture.rgba.size(); i += 4) {
            inked += picture.rgba[i] > 0;
            partial += picture.rgba[i] > 0 && picture.rgba[i] < 255;
        }
        return static_cast<double>(partial) / inked;
    };
    auto drawAtTwoPixelsAPoint = [](Label* label) {
        Renderer& renderer = *Director::getInstance()->getRenderer();
        // 400 × 120 pixels at two a point cover 200 × 60 points. Both labels are drawn at this
        // scale, so the difference lies in the text they were made with.
        RefPtr<RenderTarget> target = RenderTarget::createOffscreen(400, 120, 2.0f);
        renderer.pushTarget(target);
        label->setAnchorPoint({0, 0});
        label->visit(renderer, AffineTransform::identity());
        renderer.popTarget();
        return Picture{400, 120, target->readPixelsUpright()};
    };
    // Has to be made before the view is set, while the director's scale is still 1.
    Label* madeAtOne = make("Sharp text", 24);
    View* view = View::create("test", {1280, 1920});
    // 1280 / 640 and 1920 / 960 are both 2, so the scale is 2 on either axis and nothing is cut
    // off.
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    Director::getInstance()->setView(view);
    ASSERT_FLOAT_EQ(Director::getInstance()->getContentScaleFactor(), 2.0f);
    Label* madeAtTwo = make("Sharp text", 24);

    // The same size in points, drawn from twice the pixels: edges blur over fewer pixels.
    EXPECT_NEAR(madeAtTwo->getContentSize().width, madeAtOne->getContentSize().width, 2);
    EXPECT_NEAR(madeAtTwo->getContentSize().height, madeAtOne->getContentSize().height, 1);
    // The label made at scale 1 is stretched to twice its pixels, which widens its soft edges. The
    // other matches the target pixel for pixel.
    EXPECT_LT(softness(drawAtTwoPixelsAPoint(madeAtTwo)), 0.7 * softness(drawAtTwoPixelsAPoint(madeAtOne)));
}

TEST_F(LabelTest, EmptyTextHasNoWidthAndDrawsNothing)
{
    Label* label = make("");
    EXPECT_EQ(label->getContentSize().width, 0);
    // Empty text counts as no line at all, unlike "A\n", whose second line is empty but counted.
    EXPECT_EQ(label->getStringNumLines(), 0);
    EXPECT_TRUE(draw(label, {50, 50}).ink().empty());

    label->setString("Hi");
    EXPECT_FALSE(draw(label, {50, 50}).ink().empty());
    // Going back to empty must also remove the letters drawn a moment ago, not just reset the
    // size.
    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_TRUE(draw(label, {50, 50}).ink().empty());

    Label* boxed = make("", 24, {80, 30});
    // Fixed dimensions hold even when there is no text to fill them.
    EXPECT_EQ(boxed->getContentSize(), Size(80, 30));
    EXPECT_TRUE(draw(boxed).ink().empty());
}

TEST_F(LabelTest, FontThatCannotBeLoadedGivesNoLabel)
{
    // The last path is this source file, which is no font, so the loader is also given something
    // other than a missing path.
    for (const char* path : {"/nonexistent/font.ttf", "fonts/missing.ttf", __FILE__})
        EXPECT_EQ(Label::createWithTTF("Hi", path, 24), nullptr) << path;

    Label* label = make("Hi");
    const Size before = label->getContentSize();
    // A failed change must leave the label as it was: same font, same size and still drawable.
    EXPECT_FALSE(label->setTTFConfig({"/nonexistent/font.ttf", 48}));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kFont);
    EXPECT_EQ(label->getContentSize(), before);
    EXPECT_FALSE(draw(label).ink().empty());
    EXPECT_TRUE(label->setTTFConfig({kFont, 48}));
    // Twice the font size should double the height; 1.8 leaves room for rounding.
    EXPECT_GT(label->getContentSize().height, before.height * 1.8f);
}

TEST_F(LabelTest, KerningDrawsPairsCloser)
{
    const float pair = make("AV", 40)->getContentSize().width;
    const float apart = make("A", 40)->getContentSize().width + make("V", 40)->getContentSize().width;
    // The pair must be closer by more than a point, so rounding of the widths alone can't pass the
    // test.
    EXPECT_LT(pair, apart - 1);
}

TEST_F(LabelTest, Utf8DecodesOneGlyphPerCodePoint)
{
    // Each malformed sequence here gives a single U+FFFD, and decoding goes on with the next valid
    // character. Some literals are split in two because a hex escape takes in every hex digit that
    // follows, so "\x80b" would be read as one escape.
    struct Case {
        const char* utf8;
        std::u32string expected;
    } cases[] = {
        {"a\xC3\xA9", U"a\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\x80" "b", U"a\uFFFD" "b"},          // stray continuation byte
        {"\xC3", U"\uFFFD"},                     // cut short
        {"\xC0\xAF", U"\uFFFD"},                 // overlong
        {"\xED\xA0\x80", U"\uFFFD"},             // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},         // beyond U+10FFFF
        {"\xE2\x82" "a", U"\uFFFD" "a"},        // cut short before an ASCII letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.utf8), c.expected) << c.utf8;
    // The accented letter is as wide as a plain e, so the two bytes became one glyph and not two
    // side by side.
    EXPECT_NEAR(make("\xC3\xA9")->getContentSize().width, make("e")->getContentSize().width, 1);
}

}  // namespace
}  // namespace stage
