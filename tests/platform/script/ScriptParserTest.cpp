// Parsing script lines: words and quotes, every target and condition form, the commands with
// their defaults and options, and malformed lines with their line numbers.

#include "script/ScriptParser.h"
#include "script/ScriptWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace festoria::script {
namespace {

Command commandOf(const std::string& line)
{
    const auto parsed = parseLine(1, line);
    if (!parsed || !parsed->command) {
        ADD_FAILURE() << line << ": " << (parsed ? parsed->error : "blank");
        return command::Release{};
    }
    return *parsed->command;
}

// Gives the message only when the line produced an entry without a command. A blank line and a
// well-formed one both give "(parsed)", which matches none of the expected messages, so a row that
// parses by mistake shows up as a mismatch.
std::string errorOf(const std::string& line)
{
    const auto parsed = parseLine(1, line);
    return parsed && !parsed->command ? parsed->error : "(parsed)";
}

TEST(ScriptWords, BlanksSeparateQuotesHoldBlanksAndHashStartsAComment)
{
    const SplitLine split = splitLine("  tap  \"big button\"\t\"say \\\"hi\\\" # \\\\\" # the rest");
    // The flag beside a word tells whether it was quoted. The parser needs it, because quoting
    // changes how a word is read: "12,30" in quotes is a node name and not a point.
    const std::vector<Word> expected{{"tap", false}, {"big button", true}, {"say \"hi\" # \\", true}};
    EXPECT_EQ(split.words, expected);
    // The source is the line as written, with its double blank, tab and escapes kept. Only the
    // leading blanks, the comment and the blank before it are gone, so messages can show the
    // author's own text.
    EXPECT_EQ(split.source, "tap  \"big button\"\t\"say \\\"hi\\\" # \\\\\"");
    EXPECT_TRUE(split.error.empty());

    EXPECT_TRUE(splitLine("   # only a comment").words.empty());
    EXPECT_EQ(splitLine("dialog \"never closed").error, "a quoted word is not closed");
    // Empty quotes still make a word. Without this a quoted empty argument would vanish and the
    // line would look one word short.
    EXPECT_EQ(splitLine("shot \"\"").words, (std::vector<Word>{{"shot", false}, {"", true}}));
}

TEST(ScriptParser, TargetForms)
{
    struct Case {
        std::string word;
        Target expected;
    };
    // Signs and separators choose the form, and quotes switch that off. "+3,4" has no name before
    // the plus, so it is the point 3,4. In a+b+5,5 the name keeps its own plus and becomes a+b,
    // while in cake+-10,+20 the plus after the comma is just the sign of Y. The word picture is a
    // node name unless a picture path follows it.
    const std::vector<Case> cases = {
        {"btn_play", {Target::Kind::Node, "btn_play", {}}},
        {"\"two words\"", {Target::Kind::Node, "two words", {}}},
        {"\"12,30\"", {Target::Kind::Node, "12,30", {}}},
        {"cake@0.25,1", {Target::Kind::NodeFraction, "cake", {0.25f, 1}}},
        {"120,-40.5", {Target::Kind::Point, {}, {120, -40.5f}}},
        {"+3,4", {Target::Kind::Point, {}, {3, 4}}},
        {"cake+10,-20", {Target::Kind::NodeOffset, "cake", {10, -20}}},
        {"cake+-10,+20", {Target::Kind::NodeOffset, "cake", {-10, 20}}},
        {"a+b+5,5", {Target::Kind::NodeOffset, "a+b", {5, 5}}},
        {"picture \"icons/cell 3.png\"", {Target::Kind::Picture, "icons/cell 3.png", {}}},
        {"picture", {Target::Kind::Node, "picture", {}}},
    };
    for (const Case& c : cases) {
        const Command command = commandOf("tap " + c.word);
        // Asking the variant for the wrong alternative would throw, so the kind is asserted first.
        // A wrong kind ends the test at this row, while a wrong target lets the later rows run.
        ASSERT_TRUE(std::holds_alternative<command::Tap>(command)) << c.word;
        EXPECT_EQ(std::get<command::Tap>(command).target, c.expected) << c.word;
    }
}

TEST(ScriptParser, ConditionForms)
{
    using namespace check;
    struct Case {
        std::string text;
        Condition expected;
    };
    // Opposites are mostly stored as the positive check with a negation flag: hidden is
    // NodeVisible with true, absent is NodeExists with true. Enabled and disabled differ inside
    // WidgetEnabled instead. Each leading `not` flips the flag, so `not hidden btn` goes from true
    // back to false. Store values take their type from the spelling: 12 is an integer, 0.5 and 1e3
    // are floats, bare true is a bool and quoted "true" is text. Without a tolerance, position
    // allows 1 and scale 0.01.
    const std::vector<Case> cases = {
        {"scene ChooseLayer", {Scene{"ChooseLayer"}}},
        {"visible btn_play", {NodeVisible{"btn_play"}}},
        {"hidden btn_play", {NodeVisible{"btn_play"}, true}},
        {"visible picture \"a/b.png\"", {PictureVisible{"a/b.png"}}},
        {"hidden picture \"a/b.png\"", {PictureVisible{"a/b.png"}, true}},
        {"exists star", {NodeExists{"star"}}},
        {"absent star", {NodeExists{"star"}, true}},
        {"enabled ChooseCakeLayer", {WidgetEnabled{"ChooseCakeLayer", true}}},
        {"disabled ChooseCakeLayer", {WidgetEnabled{"ChooseCakeLayer", false}}},
        {"count star = 3", {NodeCount{"star", Comparison::Equal, 3}}},
        {"count star >= 1", {NodeCount{"star", Comparison::AtLeast, 1}}},
        {"count star <= 0", {NodeCount{"star", Comparison::AtMost, 0}}},
        {"store _unlocked = true", {Store{"_unlocked", true}}},
        {"store _unlocked = false", {Store{"_unlocked", false}}},
        {"store level = 12", {Store{"level", 12}}},
        {"store level = -2", {Store{"level", -2}}},
        {"store volume = 0.5", {Store{"volume", 0.5f}}},
        {"store volume = 1e3", {Store{"volume", 1000.0f}}},
        {"store _willUnlockStep = \"ChooseCakeLayer\"", {Store{"_willUnlockStep", std::string("ChooseCakeLayer")}}},
        {"store word = \"true\"", {Store{"word", std::string("true")}}},
        {"file personCake.png", {File{"personCake.png"}}},
        {"image letter.png 640 960", {ImageSize{"letter.png", 640, 960}}},
        {"files FestoriaPhoto >= 2", {FileCount{"FestoriaPhoto", Comparison::AtLeast, 2}}},
        {"sound sounds/pop.mp3", {Sound{"sounds/pop.mp3"}}},
        {"music \"music/home theme.mp3\"", {Music{"music/home theme.mp3"}}},
        {"dialog \"Save your picture?\"", {Dialog{"Save your picture?"}}},
        {"position star 100,-20", {Position{"star", {100, -20}, 1}}},
        {"position star 100,20 tolerance 0.5", {Position{"star", {100, 20}, 0.5f}}},
        {"scale sticker 1.5", {Scale{"sticker", 1.5f, 0.01f}}},
        {"scale sticker 2 tolerance 0.1", {Scale{"sticker", 2, 0.1f}}},
        {"ended", {Ended{}}},
        {"not visible btn", {NodeVisible{"btn"}, true}},
        {"not hidden btn", {NodeVisible{"btn"}, false}},
        {"not not ended", {Ended{}, false}},
    };
    for (const Case& c : cases) {
        // The conditions are reached through the expect command, so the table holds only the part
        // after that word.
        const Command command = commandOf("expect " + c.text);
        ASSERT_TRUE(std::holds_alternative<command::Expect>(command)) << c.text;
        EXPECT_EQ(std::get<command::Expect>(command).condition, c.expected) << c.text;
    }
}

TEST(ScriptParser, CommandsWithTheirDefaultsAndOptions)
{
    using namespace command;
    const Target star{Target::Kind::Node, "star", {}};
    const Target point{Target::Kind::Point, {}, {10, 20}};
    struct Case {
        std::string text;
        Command expected;
    };
    // Rows without an option pin the defaults in seconds: 10 for until, 0.3 for move, 0.5 for drag
    // and pinch. In the row with both tolerance and within, the 3 belongs to the position check
    // and the 4 to the until command, so the condition must stop reading before `within`. A
    // picture target takes two words, and drag must read both before it looks for `to`.
    const std::vector<Case> cases = {
        {"wait 3.5", Wait{3.5}},
        {"until scene HomeLayer", Until{{check::Scene{"HomeLayer"}}, 10}},
        {"until scene HomeLayer within 2.5", Until{{check::Scene{"HomeLayer"}}, 2.5}},
        {"until position star 1,2 tolerance 3 within 4", Until{{check::Position{"star", {1, 2}, 3}}, 4}},
        {"tap star", Tap{star}},
        {"press 10,20", Press{point}},
        {"move star", Move{star, 0.3}},
        {"move star in 1", Move{star, 1}},
        {"release", Release{}},
        {"drag star to 10,20", Drag{star, point, 0.5}},
        {"drag picture \"a.png\" to star in 2", Drag{{Target::Kind::Picture, "a.png", {}}, star, 2}},
        {"pinch star by 1.5", Pinch{star, 1.5f, 0.5}},
        {"pinch star by 0.5 in 1", Pinch{star, 0.5f, 1}},
        {"turn star by -45 in 0.25", Turn{star, -45, 0.25}},
        {"key back", KeyBack{}},
        {"shot cake-chooser.png", Shot{"cake-chooser.png"}},
        {"print tree", Print{Print::What::Tree}},
        {"print store", Print{Print::What::Store}},
        {"print files", Print{Print::What::Files}},
        {"set multitouch on", SetMultitouch{true}},
        {"set multitouch off", SetMultitouch{false}},
        {"set store _willUnlockStep = \"ChooseCakeLayer\"", SetStore{"_willUnlockStep", std::string("ChooseCakeLayer")}},
        {"set store level = 4", SetStore{"level", 4}},
        {"services album ok", Services{AlbumAnswer::Ok}},
        {"services album fail", Services{AlbumAnswer::Fail}},
        {"services permission grant", Services{PermissionAnswer::Grant}},
        {"services permission deny", Services{PermissionAnswer::Deny}},
        {"services ads none", Services{AdsAnswer{AdsAnswer::Mode::None}}},
        {"services ads fail", Services{AdsAnswer{AdsAnswer::Mode::Fail}}},
        {"services ads show 5", Services{AdsAnswer{AdsAnswer::Mode::Show, 5}}},
        {"services ads late 1.5", Services{AdsAnswer{AdsAnswer::Mode::Late, 1.5}}},
    };
    // A mismatch does not end the loop, so one run reports all the rows that differ.
    for (const Case& c : cases)
        EXPECT_EQ(commandOf(c.text), c.expected) << c.text;
}

TEST(ScriptParser, MalformedLinesSayWhy)
{
    struct Case {
        std::string line, error;
    };
    // A message names what was expected, then either the word found or the end of the line. An
    // unquoted @ or comma commits a word to its target form, so star@half,1 is an error and not an
    // odd node name. A quoted "tap" is not accepted as a command, and words left over after a
    // complete command are refused, as in `wait 1 2`. Splitting into words comes first, so an
    // unclosed quote is reported before anything is said about the command.
    const std::vector<Case> cases = {
        {"jump star", "unknown command \"jump\""},
        {"wait", "expected seconds at the end of the line"},
        {"wait soon", "expected seconds, found \"soon\""},
        {"wait -1", "seconds must not be negative"},
        {"wait 1 2", "unexpected \"2\""},
        {"\"tap\" star", "expected a command, found \"tap\""},
        {"expect", "expected a condition at the end of the line"},
        {"expect shiny star", "unknown condition \"shiny\""},
        {"expect count star > 2", "expected =, >= or <=, found \">\""},
        {"expect count star = 2.5", "expected a count (a whole number), found \"2.5\""},
        {"expect store level = high", "expected true, false, a number or a quoted text, found \"high\""},
        {"expect store level 3", "expected \"=\", found \"3\""},
        {"expect image a.png 10", "expected a height in pixels at the end of the line"},
        {"expect position star 10", "expected a position X,Y, found \"10\""},
        {"until ended within later", "expected a number after \"within\", found \"later\""},
        {"tap star@half,1", "expected NAME@FX,FY, found \"star@half,1\""},
        {"tap 10,", "expected a point X,Y, found \"10,\""},
        {"drag star 10,20", "expected \"to\", found \"10,20\""},
        {"pinch star by 0", "the pinch factor must be above 0"},
        {"key home", "expected \"back\", found \"home\""},
        {"print everything", "expected tree, store or files, found \"everything\""},
        {"set multitouch maybe", "expected on or off, found \"maybe\""},
        {"services album maybe",
         "unknown services choice \"album maybe\" (album ok|fail, permission grant|deny, ads none|fail|show S|late S)"},
        {"dialog \"open", "a quoted word is not closed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.line), c.error) << c.line;
}

TEST(ScriptParser, KeepsLineNumbersAndSourceAndSkipsBlankLines)
{
    // Five lines of text give three entries. The comment and the empty line yield nothing but
    // still count, so the first entry is number 3. The carriage return falls away with the
    // comment, and the last line is parsed although no newline ends it.
    const auto lines = parseScript("# a demo\n\nwait 1   # settle\r\n  tapp star\n\texpect ended");
    // The entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].source, "wait 1");
    EXPECT_TRUE(lines[0].command.has_value());
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].source, "tapp star");
    // A malformed line stays in the list as an entry with an error and no command, and parsing
    // goes on after it. That lets a run carry out the lines before it and stop exactly there.
    EXPECT_FALSE(lines[1].command.has_value());
    EXPECT_EQ(lines[1].error, "unknown command \"tapp\"");
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[2].source, "expect ended");
}

}  // namespace
}  // namespace festoria::script
