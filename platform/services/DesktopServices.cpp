/*
 * Carries out the game's platform requests with desktop means: addresses go to an external opener,
 * pictures and mail to their helpers, advertising to _advertising. The privacy address from the
 * options or settings is settled once in the constructor, while the pictures folder is looked up
 * on first use. The album answers its callback at once, permissions answer through the scheduler.
 */
#include "services/DesktopServices.h"

#include "app/View.h"
#include "core/Log.h"
#include "io/FileUtils.h"
#include "scene/Director.h"
#include "services/MailHandOff.h"
#include "services/PhotoAlbum.h"
#include "services/ProgramLauncher.h"
#include "services/WebAddress.h"
#include "time/Scheduler.h"

namespace festoria::services {

namespace {

// Settings are read only when the options name no address. An empty result is valid:
// privacyAddress() then falls back to the page in the pack.
std::string chosenPrivacyUrl(const DesktopServicesOptions& options)
{
    if (!options.privacyUrl.empty())
        return options.privacyUrl;
    const std::string settingsFile = options.settingsFile.empty() ? userSettingsPath() : options.settingsFile;
    return settingsFile.empty() ? "" : readUserSettings(settingsFile).privacyUrl;
}

}  // namespace

DesktopServices::DesktopServices(stage::View& view, ProgramLauncher& launcher, const DesktopServicesOptions& options)
    : _view(view), _launcher(launcher), _privacyUrl(chosenPrivacyUrl(options)), _advertising(options.ads)
{
}

std::string DesktopServices::privacyAddress() const
{
    return _privacyUrl.empty() ? packPageAddress(kPrivacyPage) : _privacyUrl;
}

std::string DesktopServices::packPageAddress(const char* page) const
{
    const std::string path = stage::FileUtils::getInstance().fullPathForFilename(page);
    if (path.empty()) {
        STAGE_LOG_WARN("the page %s is not in the asset pack", page);
        return {};
    }
    return fileAddressFor(path);
}

void DesktopServices::cacheMoreGame()
{
    // The more-games page ships in the pack: there is nothing to fetch.
}

void DesktopServices::showMoreGame() { openAddress(packPageAddress(kMoreGamesPage)); }

void DesktopServices::openUrl(const std::string& address) { openAddress(address.empty() ? privacyAddress() : address); }

// showMoreGame() and openUrl() both end here, so pack pages and addresses from the game pass the
// same check.
void DesktopServices::openAddress(const std::string& address)
{
    if (address.empty())
        return;  // already logged why
    if (!isOpenableAddress(address)) {
        STAGE_LOG_WARN("refused to open '%s': only http, https and file addresses are opened", address.c_str());
        return;
    }
    if (!_launcher.start({"xdg-open", address}))
        STAGE_LOG_WARN("could not open %s: the desktop's opener (xdg-open) did not start", address.c_str());
}

std::vector<std::string> DesktopServices::listAssetFiles(const std::string& folder)
{
    return stage::FileUtils::getInstance().listFiles(folder);
}

std::string DesktopServices::getSDCardPath()
{
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    // The name is joined without a slash, so the writable path has to end in one.
    const std::string folder = files.getWritablePath() + "shared";
    if (!files.createDirectory(folder))
        STAGE_LOG_ERROR("could not make the folder for shared pictures %s", folder.c_str());
    return folder;
}

const std::string& DesktopServices::picturesFolder()
{
    // The optional tells "not asked yet" from an empty answer, so even an empty folder name is
    // asked for only once.
    if (!_picturesFolder)
        _picturesFolder = userPicturesFolder(_launcher);
    return *_picturesFolder;
}

void DesktopServices::saveToAlbum(const stage::Image& picture, std::function<void(bool)> done,
                                  const std::string& albumName)
{
    const std::optional<std::string> saved = PhotoAlbum(picturesFolder()).save(picture, albumName);
    if (saved)
        STAGE_LOG_INFO("saved the picture to %s", saved->c_str());
    // Runs before saveToAlbum returns, after success and failure alike.
    if (done)
        done(saved.has_value());
}

void DesktopServices::sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                          const std::string& filePath)
{
    sendMail(_launcher, {subject, body, filePath}, stage::FileUtils::getInstance().getWritablePath() + "outbox");
}

void DesktopServices::requestRuntimePermissions(int requestCode, int, std::function<void(int, bool)> answer)
{
    if (!answer)
        return;
    // A weak pointer, because a shared one in the waiting timer would keep _alive going after the
    // services are gone and the check would always pass.
    const std::weak_ptr<int> alive = _alive;
    // The counter gives each request its own key, permission-1, then permission-2, so two requests
    // in the same frame do not share one.
    stage::Director::getInstance()->getScheduler()->schedule(
        [alive, answer = std::move(answer), requestCode](float) {
            if (!alive.expired())
                answer(requestCode, true);
        },
        _alive.get(), 0, 0, 0, false, "permission-" + std::to_string(++_permissionRequests));
}

void DesktopServices::setMultTouch(bool enabled) { _view.setMultipleTouchEnabled(enabled); }

}  // namespace festoria::services
