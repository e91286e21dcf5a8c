// Property lists, JSON and base64: the readers behind particle files, layouts and asset tools.

#include "io/Base64.h"
#include "io/Json.h"
#include "io/Plist.h"

#include "IoTestSupport.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace stage {
namespace {

// Checks the property list, JSON and base64 readers against hand-written expected values. Good
// input must come back with the right value types, and broken input must give a null value plus a
// single log line that contains the file's path, instead of a crash or a half-read result. The
// small helpers build the expected tree, generate deeply nested text and capture what an action
// prints to stderr. The property list sample serves several tests: it is read as XML, converted to
// binary, and its expected value is written out and read again.
const std::string kParticleLikePlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>maxParticles</key><integer>120</integer>
  <key>offset</key><integer>-5</integer>
  <key>angle</key><real>90.5</real>
  <key>blend</key><true/>
  <key>loop</key><false/>
  <key>name</key><string>sparkle &amp; glow</string>
  <key>created</key><date>2024-05-01T12:00:00Z</date>
  <key>textureImageData</key><data>
    SGVsbG8s
    IHdvcmxkIQ==
  </data>
  <key>frames</key>
  <array>
    <dict><key>x</key><real>1.25</real><key>tags</key><array><string>a</string><integer>2</integer></array></dict>
    <array/>
    <dict/>
  </array>
</dict>
</plist>
)";

// The value the sample above must produce, to be changed together with it. Dates stay text, the
// data element stays base64 text with its line breaks and indentation removed, and the entity in
// the name is decoded to a plain ampersand.
Value expectedParticleLikeValue()
{
    return ValueMap{
        {"maxParticles", 120},
        {"offset", -5},
        {"angle", 90.5},
        {"blend", true},
        {"loop", false},
        {"name", "sparkle & glow"},
        {"created", "2024-05-01T12:00:00Z"},
        {"textureImageData", "SGVsbG8sIHdvcmxkIQ=="},
        {"frames", ValueVector{ValueMap{{"x", 1.25}, {"tags", ValueVector{"a", 2}}}, ValueVector{}, ValueMap{}}},
    };
}

// Repeats the opening text depth times, then the closing text as often: "[", "]" and 2 give
// "[[]]". A depth of 0 gives an empty string.
std::string nested(const std::string& open, const std::string& close, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Runs the action with stderr redirected and returns what it wrote. Googletest allows one stderr
// capture at a time, so the action must not start another.
std::string capturedLogOf(const std::function<void()>& action)
{
    ::testing::internal::CaptureStderr();
    action();
    return ::testing::internal::GetCapturedStderr();
}

// ---- Property lists ----

TEST(Plist, XmlAndBinaryListsReadIntoTypedValues)
{
    Value fromXml = PlistReader::fromMemory(kParticleLikePlist.data(), kParticleLikePlist.size());
    EXPECT_EQ(fromXml, expectedParticleLikeValue());
    // Types are checked on their own so that a whole number stays an integer and a fractional one
    // a real, whatever the equality above accepts.
    EXPECT_EQ(fromXml["maxParticles"].getType(), Value::Type::Integer);
    EXPECT_EQ(fromXml["angle"].getType(), Value::Type::Real);
    auto texture = base64Decode(fromXml["textureImageData"].asString());
    ASSERT_TRUE(texture);
    EXPECT_EQ(std::string(texture->begin(), texture->end()), "Hello, world!");

    // The binary form is made from the same XML with libplist, so both formats are held to one
    // expected value and no binary sample has to be kept.
    plist_t tree = nullptr;
    plist_from_xml(kParticleLikePlist.data(), static_cast<uint32_t>(kParticleLikePlist.size()), &tree);
    ASSERT_TRUE(tree);
    char* binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree, &binary, &length);
    plist_free(tree);
    Value fromBinary = PlistReader::fromMemory(binary, length);
    // Freed before the comparison, so the value must not depend on the buffer it was read from.
    plist_to_bin_free(binary);
    EXPECT_EQ(fromBinary, expectedParticleLikeValue());
}

TEST(Plist, MalformedInputGivesNullAndOneLogLineNamingTheFile)
{
    // Covers empty and non-plist text, a missing end, a mismatched closing tag, a binary header
    // followed by rubbish, nesting 1000 deep, and NUL characters written as entities or as a raw
    // byte.
    const std::string cases[] = {
        "",
        "not a property list",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key><integer>1</integer>",
        "<plist><dict><key>a</key><integer>1</string></dict></plist>",
        "bplist00\x01\x02\x03garbage",
        "<plist>" + nested("<array>", "</array>", 1000) + "</plist>",
        // A NUL character in a string or key (the XML parser would abort the process on it).
        "<plist><dict><key>a</key><string>x&#0;y</string></dict></plist>",
        "<plist><dict><key>a&#x00;</key><true/></dict></plist>",
        std::string("<plist><dict><key>a") + '\0' + "b</key><true/></dict></plist>",
    };
    testing::ScratchFolder scratch;
    for (const auto& text : cases) {
        // Names the failing case, cut short because the nested one runs to thousands of
        // characters.
        SCOPED_TRACE(text.substr(0, 60));
        std::string path = scratch.write("broken.plist", text);
        Value read;
        // Only the read is captured, so each log belongs to one case and can be held to exactly
        // one line.
        std::string log = capturedLogOf([&] { read = PlistReader::fromFile(path); });
        EXPECT_TRUE(read.isNull());
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
    }
    std::string log = capturedLogOf([&] { EXPECT_TRUE(PlistReader::fromFile(scratch.path("absent.plist")).isNull()); });
    EXPECT_NE(log.find("absent.plist"), std::string::npos);
}

TEST(Plist, WrittenXmlReadsBackTheSameLeavingNullsOut)
{
    ValueMap map = expectedParticleLikeValue().asValueMap();
    // 2 to the power 40 does not fit in 32 bits, so the round trip fails if an integer is narrowed
    // on the way.
    map["big"] = int64_t{1} << 40;
    map["nothing"] = Value();
    map["list"] = ValueVector{Value(), 3, "x"};
    ValueMap expected = map;
    // Nulls are left out on writing: the map loses its "nothing" key, and the list shrinks from
    // three items to two, so 3 moves from index 1 to index 0.
    expected.erase("nothing");
    expected["list"] = ValueVector{3, "x"};

    std::string xml = PlistWriter::toXml(map);
    EXPECT_NE(xml.find("<plist"), std::string::npos);
    EXPECT_EQ(PlistReader::fromMemory(xml.data(), xml.size()), Value(expected));

    testing::ScratchFolder scratch;
    std::string path = scratch.path("tool-output.plist");
    ASSERT_TRUE(PlistWriter::writeToFile(map, path));
    EXPECT_EQ(PlistReader::fromFile(path), Value(expected));
}

// ---- JSON ----

TEST(Json, NumbersKeepTheirKindAndContainersNest)
{
    const std::string text = R"({"int": 3, "negative": -4, "max": 9223372036854775807,
        "tooBigForInt64": 18446744073709551615, "real": 1.5, "exponent": 1e3, "text": "h\u00e9", "yes": true,
        "nothing": null, "list": [1, [2.5, "x"], {}], "object": {"k": "v"}})";
    Value value = JsonReader::fromMemory(text);
    struct Case {
        const char* key;
        Value::Type type;
        Value expected;
    } cases[] = {
        {"int", Value::Type::Integer, 3},
        {"negative", Value::Type::Integer, -4},
        {"max", Value::Type::Integer, int64_t{9223372036854775807}},
        {"tooBigForInt64", Value::Type::Real, 18446744073709551615.0},
        {"real", Value::Type::Real, 1.5},
        {"exponent", Value::Type::Real, 1000.0},
        {"text", Value::Type::String, "h\xc3\xa9"},
        {"yes", Value::Type::Bool, true},
        {"nothing", Value::Type::Null, Value()},
        {"list", Value::Type::Vector, ValueVector{1, ValueVector{2.5, "x"}, ValueMap{}}},
        {"object", Value::Type::Map, ValueMap{{"k", "v"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Presence is checked separately because "nothing" holds null, so its value alone would
        // say little about whether the key was read.
        EXPECT_TRUE(value.has(c.key));
        EXPECT_EQ(value[c.key].getType(), c.type);
        EXPECT_EQ(value[c.key], c.expected);
    }
    // The top level need not be an object: an empty array and a bare number are accepted too.
    EXPECT_EQ(JsonReader::fromMemory("[]"), Value(ValueVector{}));
    EXPECT_EQ(JsonReader::fromMemory("42"), Value(42));
}

TEST(Json, MalformedInputGivesNullAndOneLogLineNamingTheFile)
{
    // Includes a trailing comma, text after a complete value, bytes that are not valid UTF-8 and a
    // cut-off literal. The nested cases are one level over the limit and far over it; both must be
    // refused in the ordinary way and not exhaust the stack.
    const std::string cases[] = {
        "", "{", "{\"a\": }", "[1, 2,]", "{\"a\": 1} trailing", "\"\xff\xfe\"", "nul",
        nested("[", "]", JsonReader::kMaxDepth + 1), nested("[", "]", 100000),
    };
    testing::ScratchFolder scratch;
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        std::string path = scratch.write("layout.json", text);
        Value read;
        std::string log = capturedLogOf([&] { read = JsonReader::fromFile(path); });
        EXPECT_TRUE(read.isNull());
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
    }
    // Exactly kMaxDepth levels still parse, which together with the case one level deeper fixes
    // the limit on both sides.
    EXPECT_EQ(JsonReader::fromMemory(nested("[", "]", JsonReader::kMaxDepth)).getType(), Value::Type::Vector);
}

// ---- Base64 ----

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // The lengths cover each kind of padding: one leftover byte gives two equals signs, two give
    // one, and a multiple of three gives none. The last entry passes its length explicitly because
    // the string constructor would otherwise stop at the zero byte.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\x00\xfe", 3), "/wD+"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(encoded);
        std::vector<uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64Encode(bytes), encoded);
        // Decoding returns an optional, so for the empty string this demands a successful empty
        // result and not a refusal.
        EXPECT_EQ(base64Decode(encoded), bytes);
    }
}

TEST(Base64, DecodingSkipsWhitespaceAndRefusesOtherCharacters)
{
    // Gives refusal a text of its own, so it cannot be mistaken for an empty result.
    auto text = [](const std::optional<std::vector<uint8_t>>& bytes) {
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<refused>");
    };
    EXPECT_EQ(text(base64Decode("\n\tZm9v\r\n YmFy\n")), "foobar");
    // Six characters are one full group of four, giving "foo", and two more, whose 12 bits hold
    // the last byte.
    EXPECT_EQ(text(base64Decode("Zm9vYg")), "foob");  // padding left out
    EXPECT_EQ(text(base64Decode("Zm9v*mFy")), "<refused>");
    // Padding ends the data, so a second encoded piece after it is refused and not joined on.
    EXPECT_EQ(text(base64Decode("Zg==Zg==")), "<refused>");
    EXPECT_EQ(text(base64Decode("Zm9vY")), "<refused>");  // a dangling sextet is not a byte
}

}  // namespace
}  // namespace stage
