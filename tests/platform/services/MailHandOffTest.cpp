// A shared picture goes to the mail program, or, without one, into the outbox.

#include "ServicesTestSupport.h"
#include "services/MailHandOff.h"

#include <gtest/gtest.h>

namespace festoria::services {
namespace {

using testing::entriesOf;
using testing::readFile;
using testing::RecordingLauncher;
using testing::TempFolder;
using testing::writeFile;

// Each test passes this message to sendMail along with a launcher that records commands instead of
// running them, and an outbox path inside a fresh temporary folder. An empty result means the
// launcher took the message, while any other result is the path of the folder written for it. The
// launcher's programsExist flag decides which of the two paths is taken.
const MailMessage kMessage{"Our party", "Look what we made!", ""};

TEST(MailHandOff, TheMailProgramGetsSubjectBodyAndAttachmentAsArguments)
{
    TempFolder folder;
    RecordingLauncher launcher;
    MailMessage message = kMessage;
    message.attachment = folder / "photo.png";
    EXPECT_EQ(sendMail(launcher, message, folder / "outbox"), "");
    EXPECT_EQ(launcher.started, (std::vector<std::vector<std::string>>{
                                    {"xdg-email", "--subject", "Our party", "--body", "Look what we made!", "--attach",
                                     folder / "photo.png"}}));
    // entriesOf gives an empty list for a missing folder too, so this holds whether or not the
    // outbox was created.
    EXPECT_TRUE(entriesOf(folder / "outbox").empty());
}

TEST(MailHandOff, WithoutAMailProgramTheMessageGoesToTheOutbox)
{
    TempFolder folder;
    writeFile(folder / "share/1700000000000.png", "picture");
    RecordingLauncher launcher;
    launcher.programsExist = false;
    MailMessage message = kMessage;
    message.attachment = folder / "share/1700000000000.png";

    ::testing::internal::CaptureStderr();
    const std::string first = sendMail(launcher, message, folder / "outbox");
    // Sending the same message again must produce a second folder, not overwrite the first.
    const std::string second = sendMail(launcher, message, folder / "outbox");
    const std::string logged = ::testing::internal::GetCapturedStderr();

    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(entriesOf(folder / "outbox").size(), 2u);
    // The attachment keeps its own file name, and the sorted listing puts digits before letters.
    EXPECT_EQ(entriesOf(first), (std::vector<std::string>{"1700000000000.png", "message.txt"}));
    EXPECT_EQ(readFile(first + "/1700000000000.png"), "picture");
    const std::string text = readFile(first + "/message.txt");
    EXPECT_NE(text.find("Subject: Our party"), std::string::npos) << text;
    EXPECT_NE(text.find("Look what we made!"), std::string::npos) << text;
    EXPECT_NE(logged.find(first), std::string::npos) << logged;
}

}  // namespace
}  // namespace festoria::services
