/*
 * Feeds argument lists to the shell's option parser and checks the resulting options or the
 * refusal. Accepted input covers the defaults and both ways of attaching a value; refused input
 * covers malformed values and combinations that make no sense together. The last tests fix how
 * help and version override other options, and which words the help text must contain.
 */
#include "cli/ShellOptions.h"

#include <gtest/gtest.h>

namespace festoria {
namespace {

ParsedOptions parse(std::vector<std::string> args) { return parseShellOptions(args); }

TEST(ShellOptions, DefaultsToAWindowOfPortraitShape)
{
    const ParsedOptions parsed = parse({});
    // Stops the test here with the parser's message, since the options mean little after a
    // failure.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.mode, ShellMode::Window);
    EXPECT_EQ(parsed.options.window, (PixelSize{540, 960}));
    // No value is set for the frame or the seed unless the option was given.
    EXPECT_FALSE(parsed.options.frame);
    EXPECT_FALSE(parsed.options.seed);
    // Zero stands for no limit given; it cannot be confused with a request, because "--frames 0"
    // is refused.
    EXPECT_EQ(parsed.options.frames, 0);
}

TEST(ShellOptions, ReadsEveryOptionInBothSpellings)
{
    // Both lists carry the same values, once as separate arguments and once joined by "=", so one
    // set of expectations serves both.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--headless", "--frames", "90", "--shot", "a.png", "--frame", "720x1280", "--seed", "18446744073709551615",
              "--log-level", "debug", "--data-dir", "/tmp/d"},
             {"--headless", "--frames=90", "--shot=a.png", "--frame=720x1280", "--seed=18446744073709551615",
              "--log-level=debug", "--data-dir=/tmp/d"}}) {
        const ParsedOptions parsed = parse(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        const ShellOptions& o = parsed.options;
        EXPECT_EQ(o.mode, ShellMode::Headless);
        EXPECT_EQ(o.frames, 90);
        EXPECT_EQ(o.shot, "a.png");
        EXPECT_EQ(o.frame, (PixelSize{720, 1280}));
        // This is 2^64 - 1, the largest unsigned 64-bit value, so the parser must not go through a
        // signed or floating type.
        EXPECT_EQ(o.seed, 18446744073709551615ull);
        EXPECT_EQ(o.logLevel, stage::LogLevel::Debug);
        EXPECT_EQ(o.dataDir, "/tmp/d");
    }
    // "--hold" is accepted here together with "--frames"; alone, or with "--headless", it is
    // refused in the next test.
    const ParsedOptions window = parse({"--window", "600x1000", "--fullscreen", "--fixed-clock", "--frames", "3", "--hold"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_EQ(window.options.window, (PixelSize{600, 1000}));
    EXPECT_TRUE(window.options.fullscreen);
    EXPECT_TRUE(window.options.fixedClock);
    EXPECT_TRUE(window.options.hold);
}

TEST(ShellOptions, RefusesWhatItCannotRunWithOneLine)
{
    // Some rows are malformed in themselves; others, such as "--shot a.png", are well formed but
    // lack an option they depend on.
    const std::vector<std::vector<std::string>> refused = {
        {"--bogus"},
        {"-h"},
        {"window"},
        {"--frame"},                      // value missing
        {"--frame", "540"},               // not WxH
        {"--frame", "0x960"},
        {"--frame", "-540x960"},
        {"--frame", "540x960x2"},
        {"--frame", "99999x960"},
        {"--frames", "ten"},
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--seed", "-1"},
        {"--seed", "1.5"},
        {"--log-level", "loud"},
        {"--fullscreen=yes"},
        {"--headless"},                   // would never stop
        {"--headless", "--frames", "2", "--window", "540x960"},
        {"--headless", "--frames", "2", "--hold"},
        {"--shot", "a.png"},              // no last frame
        {"--hold"},
        {"--shot", ""},
    };
    for (const auto& args : refused) {
        const ParsedOptions parsed = parse(args);
        // Joins the arguments so that a failure names the row it came from.
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_FALSE(parsed.ok()) << line;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << line;
    }
}

TEST(ShellOptions, HelpAndVersionWinWhereverTheyStand)
{
    // "--headless" without "--frames" is refused on its own, yet help still wins, whichever comes
    // first.
    EXPECT_EQ(parse({"--headless", "--help"}).options.mode, ShellMode::Help);
    EXPECT_EQ(parse({"--help", "--headless"}).options.mode, ShellMode::Help);
    // The same holds for version: "--shot" without "--frames" no longer counts as an error.
    EXPECT_TRUE(parse({"--version", "--shot", "x.png"}).ok());
    EXPECT_EQ(parse({"--version", "--shot", "x.png"}).options.mode, ShellMode::Version);
    // A malformed option is still an error.
    EXPECT_FALSE(parse({"--help", "--bogus"}).ok());
}

TEST(ShellOptions, HelpNamesTheOptionsAndTheTwoFingerGesture)
{
    // Looks for words anywhere in the text, so its layout and phrasing can change as long as these
    // remain.
    const std::string help = shellHelpText("festoria");
    for (const char* word : {"--headless", "--frames", "--shot", "--frame", "--seed", "--window", "--fullscreen",
                             "--fixed-clock", "--hold", "--log-level", "--version", "Ctrl", "Escape"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace festoria
