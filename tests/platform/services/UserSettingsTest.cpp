// The settings file: where it is, what it says, and a damaged one ignored with one line.

#include "ServicesTestSupport.h"
#include "services/UserSettings.h"

#include <gtest/gtest.h>

namespace festoria::services {
namespace {

using testing::ScopedVariable;
using testing::TempFolder;
using testing::writeFile;

// An absolute XDG_CONFIG_HOME is taken as the base folder; an unset, empty or relative one must
// fall back to .config below HOME.
TEST(UserSettings, LivesInTheUsersConfigFolder)
{
    {
        ScopedVariable config("XDG_CONFIG_HOME", "/tmp/config");
        EXPECT_EQ(userSettingsPath(), "/tmp/config/festoria/settings.json");
    }
    ScopedVariable home("HOME", "/home/child");
    // The cast lets the list deduce const char*; a bare nullptr beside string literals would not
    // compile. It stands for the unset case, and needs its own label below because a null pointer
    // cannot be streamed.
    for (const char* config : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        ScopedVariable unset("XDG_CONFIG_HOME", config);
        EXPECT_EQ(userSettingsPath(), "/home/child/.config/festoria/settings.json") << (config ? config : "unset");
    }
}

// An unknown key such as "other" must not spoil the known one, and a missing file reads as an
// empty address.
TEST(UserSettings, ReadsThePrivacyAddress)
{
    TempFolder folder;
    writeFile(folder / "settings.json", R"({"privacyUrl": "https://example.org/privacy", "other": 1})");
    EXPECT_EQ(readUserSettings(folder / "settings.json").privacyUrl, "https://example.org/privacy");
    EXPECT_EQ(readUserSettings(folder / "missing.json").privacyUrl, "");
}

TEST(UserSettings, ADamagedFileIsIgnoredWithOneLine)
{
    TempFolder folder;
    // Cut-off JSON, an array in place of the object, a number in place of the string, and a
    // refused scheme. The last literal needs the j delimiter because its text contains )" itself.
    for (const char* text : {"{\"privacyUrl\": ", "[\"https://example.org\"]", R"({"privacyUrl": 7})",
                             R"j({"privacyUrl": "javascript:alert(1)"})j"}) {
        writeFile(folder / "settings.json", text);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(readUserSettings(folder / "settings.json").privacyUrl, "") << text;
        const std::string logged = ::testing::internal::GetCapturedStderr();
        // Exactly one newline: silence fails the test as much as a second message does.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << text << ": " << logged;
        EXPECT_NE(logged.find("settings.json"), std::string::npos) << logged;
    }
}

}  // namespace
}  // namespace festoria::services
