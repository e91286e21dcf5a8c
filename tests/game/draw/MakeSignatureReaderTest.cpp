// Pen and background colours from the property list: lookups by index, entries that are short,
// long, out of range or damaged, keys of the wrong kind, a missing file, and the pack's own
// colours matching the colour icons the card offers.

#include "MakeSignatureReader.h"
#include "SingleInstance.h"

#include "PackRoot.h"
#include "support/TestAssets.h"

#include "io/FileUtils.h"
#include "io/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using stage::Color3B;

namespace {

// Wraps the inside of a root dict in a complete property list document, so that a case spells out
// just its keys and values. The body goes in unescaped and has to be well-formed XML already.
std::string plistOf(const std::string& dictBody)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" + dictBody + "</dict></plist>";
}

// Entries keep their order, so a position in the vector is the index the reader is asked for.
// Their text is not escaped either.
std::string arrayOf(const std::vector<std::string>& entries)
{
    std::string array = "<array>";
    for (const std::string& entry : entries)
        array += "<string>" + entry + "</string>";
    return array + "</array>";
}

class MakeSignatureReaderTest : public testing::Test {
protected:
    // The reader of a configuration file written just for the test.
    MakeSignatureReader readerOf(const std::string& fileText)
    {
        // The text has to be in place before the reader is constructed, because construction is
        // when the file is read.
        assets.addText(MakeSignatureReader::kConfigFile, fileText);
        return MakeSignatureReader();
    }

    // GoogleTest builds a new fixture object for each test, so this member is not shared between
    // tests.
    TestAssets assets;
};

// Compares the channels one by one, so a failure names the channel that differs and carries the
// case's text. EXPECT lets the remaining cases run on.
void expectColor(Color3B actual, Color3B expected, const std::string& what)
{
    EXPECT_EQ(actual.r, expected.r) << what;
    EXPECT_EQ(actual.g, expected.g) << what;
    EXPECT_EQ(actual.b, expected.b) << what;
}

TEST_F(MakeSignatureReaderTest, ReadsEachEntryAsRedGreenBlue)
{
    // Positions here are the indices in the cases below. Low 8 bits of a number: 300 is 256 + 44
    // and gives 44, -1 gives 255, 256 gives 0 and 511 gives 255.
    const std::vector<std::string> pens{"255,255,255,9", "300,0,0", "10,,20,30", "-1,256,511", "12,34",
                                        "abc,7,8",       "1,2,3"};
    MakeSignatureReader reader = readerOf(plistOf("<key>penColor</key>" + arrayOf(pens) + "<key>bgColor</key>" +
                                                  arrayOf({"20,40,60", "70,80,90"})));
    const struct {
        int index;
        Color3B expected;
        const char* why;
    } cases[] = {
        {0, {255, 255, 255}, "a fourth number is ignored"},
        {1, {44, 0, 0}, "300 keeps its low 8 bits"},
        {2, {10, 20, 30}, "the empty piece between two commas is skipped"},
        {3, {255, 0, 255}, "-1, 256 and 511 keep their low 8 bits"},
        {4, {0, 0, 0}, "an entry of two numbers is damaged: black"},
        {5, {0, 7, 8}, "a piece without digits is 0"},
        {6, {1, 2, 3}, "the last entry"},
        {7, {0, 0, 0}, "one past the end"},
        {-1, {0, 0, 0}, "a negative index"},
    };
    for (const auto& c : cases)
        expectColor(reader.getPenColor(c.index), c.expected, std::to_string(c.index) + ": " + c.why);
    expectColor(reader.getBgColor(1), {70, 80, 90}, "the background list is its own");
    // Index 2 exists among the seven pens but not among the two backgrounds, so this shows that
    // each lookup is bounded by its own list.
    expectColor(reader.getBgColor(2), {0, 0, 0}, "past the background list");
}

TEST_F(MakeSignatureReaderTest, GivesBlackWhereTheConfigurationHasNoList)
{
    const struct {
        const char* why;
        // An empty text stands for a file that is absent, not for a file without content: the loop
        // removes the file for that case.
        std::string fileText;
    } cases[] = {
        {"no file", ""},
        {"not a property list", "penColor = 1,2,3"},
        {"a text instead of an array", plistOf("<key>penColor</key><string>1,2,3</string>"
                                               "<key>bgColor</key><string>4,5,6</string>")},
        {"a dict instead of an array", plistOf("<key>penColor</key><dict><key>0</key><string>1,2,3</string></dict>")},
        {"the keys missing", plistOf("<key>colors</key>" + arrayOf({"1,2,3"}))},
        {"an array at the root", R"(<?xml version="1.0"?><plist version="1.0"><array><string>1,2,3</string></array></plist>)"},
    };
    for (const auto& c : cases) {
        if (c.fileText.empty())
            stage::FileUtils::getInstance().removeFile(assets.root() + MakeSignatureReader::kConfigFile);
        MakeSignatureReader reader = c.fileText.empty() ? MakeSignatureReader() : readerOf(c.fileText);
        // In the cases that hold 1,2,3 under the wrong kind of value, a reader that took it for a
        // list would show that colour at index 0. Indices 1 and 6 lie past it.
        for (int index : {0, 1, 6})
            expectColor(reader.getPenColor(index), {0, 0, 0}, std::string(c.why) + ", pen " + std::to_string(index));
        expectColor(reader.getBgColor(0), {0, 0, 0}, std::string(c.why) + ", background 0");
    }
}

TEST_F(MakeSignatureReaderTest, ReadsTheFileOnceWhenMade)
{
    MakeSignatureReader reader = readerOf(plistOf("<key>penColor</key>" + arrayOf({"1,2,3"})));
    // A reader that went back to the file at each lookup would now answer 9,9,9.
    assets.addText(MakeSignatureReader::kConfigFile, plistOf("<key>penColor</key>" + arrayOf({"9,9,9"})));
    expectColor(reader.getPenColor(0), {1, 2, 3}, "the file as it was when the reader was made");
    EXPECT_EQ(SingleInstance<MakeSignatureReader>::getInstance(), SingleInstance<MakeSignatureReader>::getInstance());
}

// The pack offers at least seven pens, none of them black by accident, and the icon of pen i is
// painted in pen i's colour (its middle, away from the shine and the outline).
TEST(MakeSignaturePackTest, SevenPenColoursMatchTheirIcons)
{
    // Has to be declared before the reader: it points file lookups at the built pack, and the
    // reader loads its configuration as soon as it is made.
    PackRoot pack;
    MakeSignatureReader reader;
    for (int i = 0; i < 7; ++i) {
        const Color3B pen = reader.getPenColor(i);
        // Black is also the answer for a missing or damaged entry, so any other colour proves that
        // entry i was there and could be read.
        EXPECT_FALSE(pen == Color3B::BLACK) << "pen " << i;
        const std::string icon = "PNG/letter/color" + std::to_string(i) + ".png";
        const auto image = stage::Image::load(stage::FileUtils::getInstance().fullPathForFilename(icon));
        // ASSERT rather than EXPECT, since the next lines dereference the image.
        ASSERT_TRUE(image) << icon;
        const uint8_t* middle = image->pixelAt(image->width() / 2, image->height() / 2);
        EXPECT_EQ(middle[3], 255) << icon;
        const int expected[3] = {pen.r, pen.g, pen.b};
        // The tolerance applies to each channel by itself: for a pen value of 200, icon values
        // from 176 to 224 pass.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LE(std::abs(middle[channel] - expected[channel]), 24) << icon << " channel " << channel;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(reader.getBgColor(i) == Color3B::BLACK) << "background " << i;
}

}  // namespace
