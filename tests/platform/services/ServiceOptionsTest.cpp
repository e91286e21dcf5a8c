// The command line's service options: advertising, the privacy page, progress and asset checks.

#include "cli/ShellOptions.h"

#include <gtest/gtest.h>

namespace festoria {
namespace {

// Feeds argument lists, without a program name, to parseShellOptions and reads back either the
// filled options or an error text. The cases cover defaults, accepted spellings, repeated or
// competing options, and refusals; the last test checks the help text separately. Nothing is
// started or loaded, so each call stands alone.
TEST(ServiceOptions, DefaultsAreNoAdvertisingOurPrivacyPageAndKeptProgress)
{
    const ParsedOptions parsed = parseShellOptions({});
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.options.ads, AdsMode::None);
    EXPECT_EQ(parsed.options.privacyUrl, "");
    EXPECT_FALSE(parsed.options.resetProgress);
}

TEST(ServiceOptions, ReadsEachInBothSpellings)
{
    // Values may follow as the next argument or after an equals sign, and both lists must parse to
    // the same options.
    for (const auto& args : {std::vector<std::string>{"--ads", "demo", "--privacy-url", "https://example.org/p",
                                                      "--reset-progress"},
                             std::vector<std::string>{"--ads=demo", "--privacy-url=https://example.org/p",
                                                      "--reset-progress"}}) {
        const ParsedOptions parsed = parseShellOptions(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(parsed.options.ads, AdsMode::Demo);
        EXPECT_EQ(parsed.options.privacyUrl, "https://example.org/p");
        EXPECT_TRUE(parsed.options.resetProgress);
    }
    // When an option is repeated, the later value wins.
    EXPECT_EQ(parseShellOptions({"--ads", "demo", "--ads", "none"}).options.ads, AdsMode::None);
    EXPECT_EQ(parseShellOptions({"--check-assets"}).options.mode, ShellMode::CheckAssets);
    // Help takes over from an asset check named before it.
    EXPECT_EQ(parseShellOptions({"--check-assets", "--help"}).options.mode, ShellMode::Help);
}

TEST(ServiceOptions, RefusesMalformedValuesWithOneLine)
{
    // The refused cases are an unknown, missing or empty value, an address with the wrong scheme
    // or none, and a value given to a switch that takes none.
    for (const auto& args : {std::vector<std::string>{"--ads", "real"}, std::vector<std::string>{"--ads"},
                             std::vector<std::string>{"--ads="}, std::vector<std::string>{"--privacy-url", "javascript:x"},
                             std::vector<std::string>{"--privacy-url", "pages/privacy.html"},
                             std::vector<std::string>{"--privacy-url"},
                             std::vector<std::string>{"--reset-progress=yes"},
                             std::vector<std::string>{"--check-assets=all"}}) {
        const ParsedOptions parsed = parseShellOptions(args);
        EXPECT_FALSE(parsed.ok()) << args.front();
        // The message must have no line break at all, not even a trailing one.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
}

TEST(ServiceOptions, HelpNamesThem)
{
    const std::string help = shellHelpText("festoria");
    // Each string includes the value placeholder, so changing the wording of the help's option
    // column fails here too.
    for (const char* option : {"--ads none|demo", "--privacy-url URL", "--data-dir DIR", "--reset-progress", "--check-assets"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace festoria
