// The desktop services as the game's bridges reach them: web pages, the privacy address, folders,
// the album, e-mail, permissions and multi-touch.

#include "ServicesTestSupport.h"
#include "io/Image.h"
#include "services/DesktopServices.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

namespace festoria::services {
namespace {

using testing::entriesOf;
using testing::RecordingLauncher;
using testing::TempFolder;
using testing::TemporaryWritableFolder;
using testing::writeFile;

using Commands = std::vector<std::vector<std::string>>;

// An asset pack holding our two pages, as the asset root for the object's lifetime.
class PagesPack {
public:
    // The old asset root is saved before the body replaces it, so the destructor can put it back
    // for later tests.
    PagesPack() : _oldRoot(stage::FileUtils::getInstance().getAssetRoot())
    {
        writeFile(_pack / "pages/privacy.html", "<p>privacy</p>");
        writeFile(_pack / "pages/more-games.html", "<p>more</p>");
        // The pictures are empty because only their names are listed, never their contents.
        writeFile(_pack / "room/wall/1.png", "");
        writeFile(_pack / "room/wall/2.png", "");
        stage::FileUtils::getInstance().setAssetRoot(_pack.path());
    }
    // The root is restored before the members are destroyed, so it does not point at the pack once
    // the pack is gone.
    ~PagesPack() { stage::FileUtils::getInstance().setAssetRoot(_oldRoot); }
    std::string page(const std::string& name) const { return "file://" + _pack / ("pages/" + name); }

private:
    TempFolder _pack;
    std::string _oldRoot;
};

class DesktopServicesTest : public ::testing::Test {
protected:
    // Fills in the fixture's own settings path when a test names none, so settings stored on the
    // machine play no part. Calling this again after writing that file gives services that read
    // the new contents.
    DesktopServices make(DesktopServicesOptions options = {})
    {
        if (options.settingsFile.empty())
            options.settingsFile = _settings / "settings.json";  // none, unless a test writes it
        return DesktopServices(_stage.view(), launcher, options);
    }

    stage::testkit::HeadlessStage _stage;
    TempFolder _settings;
    PagesPack pack;
    TemporaryWritableFolder writable;
    RecordingLauncher launcher;
};

TEST_F(DesktopServicesTest, PagesOpenThroughTheOpenerAsOneArgument)
{
    DesktopServices services = make();
    // The address holds &, $( ) and ; on purpose. It must arrive as one unchanged argument, which
    // shows that no shell splits or expands it.
    services.openUrl("https://example.org/p?a=1&b=$(id);c");
    services.showMoreGame();
    services.openUrl("");  // the privacy page
    EXPECT_EQ(launcher.started, (Commands{{"xdg-open", "https://example.org/p?a=1&b=$(id);c"},
                                          {"xdg-open", pack.page("more-games.html")},
                                          {"xdg-open", pack.page("privacy.html")}}));
}

TEST_F(DesktopServicesTest, OtherAddressesAreRefusedWithALine)
{
    DesktopServices services = make();
    // Two other schemes, a bare relative path and a word that looks like an option. None of them
    // may start the opener, and each leaves exactly one line on the error stream.
    for (const char* address : {"javascript:alert(1)", "mailto:a@example.org", "pages/privacy.html", "--help"}) {
        ::testing::internal::CaptureStderr();
        services.openUrl(address);
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << address << ": " << logged;
    }
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(DesktopServicesTest, AMissingOpenerLogsOneLine)
{
    // The launcher now acts as if no program were installed, so the opener cannot be started. The
    // line logged must name it, so that a user knows what is absent.
    launcher.programsExist = false;
    DesktopServices services = make();
    ::testing::internal::CaptureStderr();
    services.openUrl("https://example.org");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("xdg-open"), std::string::npos) << logged;
}

TEST_F(DesktopServicesTest, ThePrivacyPageIsTheCommandLinesThenTheSettingsFilesThenOurs)
{
    // The sources are added from the weakest to the strongest: first no settings file, then one
    // with an address, then an address in the options as well. The empty settingsFile in the third
    // call is filled in by make, so the address in the file is still there to be overruled.
    EXPECT_EQ(make().privacyAddress(), pack.page("privacy.html"));
    writeFile(_settings / "settings.json", R"({"privacyUrl": "https://example.org/from-settings"})");
    EXPECT_EQ(make().privacyAddress(), "https://example.org/from-settings");
    EXPECT_EQ(make({.ads = AdsMode::None, .privacyUrl = "https://example.org/from-command-line", .settingsFile = {}}).privacyAddress(),
              "https://example.org/from-command-line");

    // A file that is not valid JSON counts as having no address, and the built-in page is used
    // again. The error stream is captured only to keep the test output quiet.
    writeFile(_settings / "settings.json", "{ damaged");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(make().privacyAddress(), pack.page("privacy.html"));
    ::testing::internal::GetCapturedStderr();
}

TEST_F(DesktopServicesTest, AssetFoldersAreCountedAndSharedPicturesHaveAFolder)
{
    DesktopServices services = make();
    // Names come back without their folder. A folder that does not exist gives an empty list and
    // not an error.
    EXPECT_EQ(services.listAssetFiles("room/wall"), (std::vector<std::string>{"1.png", "2.png"}));
    EXPECT_TRUE(services.listAssetFiles("room/none").empty());
    // Asking for the path also creates the folder, so a caller can write to it straight away.
    const std::string shared = services.getSDCardPath();
    EXPECT_EQ(shared, writable / "shared");
    EXPECT_TRUE(std::filesystem::is_directory(shared));
}

TEST_F(DesktopServicesTest, AlbumSavesAnswerOnceWithTheOutcome)
{
    TempFolder pictures;
    // A plain file with the album's name makes it impossible to create the folder, which forces
    // the second save to fail.
    writeFile(pictures / "Taken", "a file where the album folder would go");
    // The newline is there because the real program ends its output with one. It must be stripped,
    // or the album would land in a folder with a different name.
    launcher.printed["xdg-user-dir"] = pictures.path() + "\n";
    DesktopServices services = make();
    std::vector<bool> answers;
    services.saveToAlbum(stage::Image(3, 3), [&](bool saved) { answers.push_back(saved); }, "Our Party");
    ::testing::internal::CaptureStderr();
    services.saveToAlbum(stage::Image(3, 3), [&](bool saved) { answers.push_back(saved); }, "Taken");
    ::testing::internal::GetCapturedStderr();
    // No frame is stepped, so both answers were given before the calls returned. A failed save
    // must still answer, with false, or its caller would wait forever.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(entriesOf(pictures / "Our Party").size(), 1u);
}

TEST_F(DesktopServicesTest, WithoutAMailProgramSharedPicturesGoToTheOutbox)
{
    launcher.programsExist = false;
    // The picture has to exist beforehand, because the outbox message holds a file of the same
    // name.
    writeFile(writable / "shared/shareCache/share/1.png", "picture");
    DesktopServices services = make();
    ::testing::internal::CaptureStderr();
    services.sendEmailAndFilePic("Our party", "Look!", writable / "shared/shareCache/share/1.png");
    ::testing::internal::GetCapturedStderr();
    // The message folder's name is not fixed, so it is taken from the listing. It holds the
    // picture together with the text.
    const std::vector<std::string> messages = entriesOf(writable / "outbox");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(entriesOf(writable / ("outbox/" + messages[0])), (std::vector<std::string>{"1.png", "message.txt"}));
}

TEST_F(DesktopServicesTest, PermissionsAreGrantedOnTheNextFrame)
{
    // Declared outside the inner block because the callbacks refer to it and it is still read
    // after the services are gone.
    std::vector<std::pair<int, bool>> answers;
    {
        DesktopServices services = make();
        services.requestRuntimePermissions(1, 0x800000, [&](int code, bool granted) { answers.emplace_back(code, granted); });
        services.requestRuntimePermissions(2, 0x800000, [&](int code, bool granted) { answers.emplace_back(code, granted); });
        // Answers must not arrive inside the request itself. Both requests wait, and a single step
        // then answers them in the order they were made.
        EXPECT_TRUE(answers.empty());
        _stage.step();
        EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
        _stage.step();
        EXPECT_EQ(answers.size(), 2u);  // once each
        // This request is still waiting when the block ends. Destroying the services has to cancel
        // it, or the next step would call into an object that no longer exists.
        services.requestRuntimePermissions(3, 0x800000, [&](int code, bool granted) { answers.emplace_back(code, granted); });
    }
    _stage.step();  // the services are gone: no answer
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(DesktopServicesTest, MultiTouchFollowsTheGame)
{
    DesktopServices services = make();
    services.setMultTouch(true);
    // The setting is read back from the view, which shows that the call reaches it in both
    // directions.
    EXPECT_TRUE(_stage.view().isMultipleTouchEnabled());
    services.setMultTouch(false);
    EXPECT_FALSE(_stage.view().isMultipleTouchEnabled());
}

}  // namespace
}  // namespace festoria::services
