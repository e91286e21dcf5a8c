#pragma once
// Sharing a picture by e-mail on the desktop: the message goes to the desktop's mail program
// (xdg-email). Without one, it is written to an outbox folder instead, so the picture is not lost
// and the user can send it by hand.

#include <string>

namespace festoria::services {

class ProgramLauncher;

struct MailMessage {
    std::string subject;
    std::string body;
    std::string attachment;  // path of the picture file
};

// Hands the message to the mail program. Without one, the message goes into a new folder of
// `outboxFolder` (created when missing) as message.txt with a copy of the attachment, one log line
// names that folder, and its path is returned. "" when the mail program took the message, or when
// the outbox could not be written either (logged).
std::string sendMail(ProgramLauncher& launcher, const MailMessage& message,
                     const std::string& outboxFolder);

}  // namespace festoria::services
