#pragma once
// The scripted answers of the platform services (`services CHOICE` in a script): what the photo
// album, the permission prompt and the advertising will answer the game from now on.

#include <variant>

namespace festoria::script {

enum class AlbumAnswer { Ok, Fail };
enum class PermissionAnswer { Grant, Deny };

struct AdsAnswer {
    enum class Mode {
        None,  // no advertisement is ever available
        Fail,  // loading one fails
        Show,  // one shows for `seconds`
        Late,  // one becomes available `seconds` after it is asked for
    };
    Mode mode = Mode::None;
    double seconds = 0;
    bool operator==(const AdsAnswer&) const = default;
};

using ServiceChoice = std::variant<AlbumAnswer, PermissionAnswer, AdsAnswer>;

}  // namespace festoria::script
