/*
 * Routes each scripted choice to the member that keeps it, and answers album and permission
 * requests from those members. The outcome is settled when the request is made and only the
 * callback waits in _later, so a choice changed in between does not alter an answer under way.
 */
#include "services/ScriptedServices.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "services/PhotoAlbum.h"

#include <type_traits>

namespace festoria::services {

bool NoProgramLauncher::start(const std::vector<std::string>& command)
{
    // The first item is read without a check, so the command must not be empty.
    STAGE_LOG_INFO("a script run starts no programs: not starting %s", command.front().c_str());
    return false;
}

namespace {

// A settings file that a fresh data folder does not have, so the user's settings play no part.
DesktopServicesOptions scriptOptions()
{
    return {.ads = AdsMode::None,
            .privacyUrl = {},
            .settingsFile = stage::FileUtils::getInstance().getWritablePath() + "no-settings.json"};
}

}  // namespace

// _launcher is declared before _desktop, so it is already built when passed here and is destroyed
// after it.
ScriptedServices::ScriptedServices(stage::View& view) : _desktop(view, _launcher, scriptOptions()) {}

void ScriptedServices::answer(const script::ServiceChoice& choice)
{
    // The last branch takes whatever is neither an album nor a permission answer, so a new kind of
    // choice needs its own branch above it.
    std::visit(
        [this](const auto& answer) {
            using T = std::decay_t<decltype(answer)>;
            if constexpr (std::is_same_v<T, script::AlbumAnswer>)
                _album = answer;
            else if constexpr (std::is_same_v<T, script::PermissionAnswer>)
                _permission = answer;
            else
                _advertising.answer(answer);
        },
        choice);
}

void ScriptedServices::saveToAlbum(const stage::Image& picture, std::function<void(bool)> done,
                                   const std::string& albumName)
{
    bool saved = false;
    if (_album == script::AlbumAnswer::Ok) {
        // The fixed stamp keeps the clock out of the file names.
        const PhotoAlbum album(stage::FileUtils::getInstance().getWritablePath() + kAlbumFolder,
                               [] { return std::string("photo"); });
        saved = album.save(picture, albumName).has_value();
    }
    // Without a callback the picture has still been saved; only the report is skipped.
    if (done)
        _later.after(0, [done = std::move(done), saved] { done(saved); });
}

void ScriptedServices::requestRuntimePermissions(int requestCode, int, std::function<void(int, bool)> answer)
{
    const bool granted = _permission == script::PermissionAnswer::Grant;
    if (answer)
        _later.after(0, [answer = std::move(answer), requestCode, granted] { answer(requestCode, granted); });
}

}  // namespace festoria::services
