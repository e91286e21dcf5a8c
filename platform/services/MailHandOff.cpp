/*
 * The order of steps matters here. The mail program is tried first, and the outbox is touched only
 * if it could not be started. Then a new folder is claimed, the picture is copied into it, and
 * message.txt is written last, because its text depends on whether the copy worked.
 */
#include "services/MailHandOff.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "services/FreshPath.h"
#include "services/ProgramLauncher.h"

#include <filesystem>
#include <system_error>

namespace festoria::services {

namespace {

std::string messageText(const MailMessage& message, const std::string& attachmentName)
{
    std::string text = "Subject: " + message.subject + "\n\n" + message.body + "\n";
    if (!attachmentName.empty())
        text += "\nAttached: " + attachmentName + "\n";
    return text;
}

// The attachment's file name in `folder`, or "" when it could not be copied.
std::string copyAttachment(const std::string& attachment, const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path source(attachment);
    std::error_code error;
    // An empty path is caught before any copy is tried. The error_code overload returns false on a
    // file error instead of throwing, so a missing picture does not stop the message from being
    // written.
    if (attachment.empty() || !fs::copy_file(source, fs::path(folder) / source.filename(), error)) {
        STAGE_LOG_WARN("the picture %s could not be put into the outbox", attachment.c_str());
        return {};
    }
    return source.filename().string();
}

}  // namespace

std::string sendMail(ProgramLauncher& launcher, const MailMessage& message,
                     const std::string& outboxFolder)
{
    // True means only that the program was started; start does not wait to see how it ends.
    if (launcher.start({"xdg-email", "--subject", message.subject, "--body", message.body, "--attach",
                        message.attachment}))
        return "";
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    const std::optional<std::string> folder =
        files.createDirectory(outboxFolder) ? claimNewFolder(outboxFolder, localTimestamp()) : std::nullopt;
    if (!folder) {
        STAGE_LOG_ERROR("no mail program (xdg-email), and the outbox %s could not be written; the message is lost",
                        outboxFolder.c_str());
        return "";
    }
    // A failed copy gives "", which drops the "Attached" line but still lets the text be saved.
    const std::string attached = copyAttachment(message.attachment, *folder);
    if (!files.writeStringToFile(messageText(message, attached), *folder + "/message.txt")) {
        STAGE_LOG_ERROR("no mail program (xdg-email), and the message could not be written into %s", folder->c_str());
        return "";
    }
    STAGE_LOG_INFO("no mail program (xdg-email): the message is in %s", folder->c_str());
    return *folder;
}

}  // namespace festoria::services
