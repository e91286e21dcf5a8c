#pragma once
// The game's platform services in a script run (`festoria --headless --script`): the album, the
// permission prompt and the advertising answer as the script says (`services ...`), on the frame
// clock; everything else answers as the desktop services do, except that no helper program is
// ever started (no browser, no mail program), so a run touches nothing outside its data folder.
//
// Until the script says otherwise: album saves succeed, permissions are granted, advertisements
// fail to load (the desktop with advertising off). Album and permission answers arrive in the
// next frame, as a device's would. A saved picture goes to "album/<album name>/" in the writable
// folder, where a script can count it.

#include "PlatformServices.h"
#include "script/ServiceChoice.h"
#include "services/DesktopServices.h"
#include "services/LaterEvents.h"
#include "services/ProgramLauncher.h"
#include "services/ScriptedAdvertising.h"

namespace festoria::services {

// Starts nothing: every program counts as not installed.
class NoProgramLauncher final : public ProgramLauncher {
public:
    bool start(const std::vector<std::string>& command) override;
    std::optional<std::string> output(const std::vector<std::string>&) override { return std::nullopt; }
};

class ScriptedServices final : public PlatformServices {
public:
    static constexpr const char* kAlbumFolder = "album";

    // `view` must outlive the services. Reads no settings file: the privacy page is ours.
    explicit ScriptedServices(stage::View& view);

    // From now on the service the choice names answers so.
    void answer(const script::ServiceChoice& choice);

    void cacheMoreGame() override { _desktop.cacheMoreGame(); }
    void showMoreGame() override { _desktop.showMoreGame(); }
    void openUrl(const std::string& address) override { _desktop.openUrl(address); }
    std::vector<std::string> listAssetFiles(const std::string& folder) override { return _desktop.listAssetFiles(folder); }
    std::string getSDCardPath() override { return _desktop.getSDCardPath(); }
    void saveToAlbum(const stage::Image& picture, std::function<void(bool saved)> done,
                     const std::string& albumName) override;
    // Into "outbox/" in the writable folder, as without a mail program.
    void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& filePath) override
    {
        _desktop.sendEmailAndFilePic(subject, body, filePath);
    }
    void requestRuntimePermissions(int requestCode, int permission,
                                   std::function<void(int requestCode, bool granted)> answer) override;
    void setMultTouch(bool enabled) override { _desktop.setMultTouch(enabled); }

    void preloadAllAds() override {}
    bool isFullScreenShowing() override { return _advertising.isShowing(); }
    bool showAds(int kind) override { return _advertising.show(kind); }
    bool isInterstitialPreloaded() override { return _advertising.isInterstitialReady(); }

private:
    NoProgramLauncher _launcher;
    DesktopServices _desktop;
    ScriptedAdvertising _advertising{{script::AdsAnswer::Mode::Fail}};
    script::AlbumAnswer _album = script::AlbumAnswer::Ok;
    script::PermissionAnswer _permission = script::PermissionAnswer::Grant;
    LaterEvents _later;
};

}  // namespace festoria::services
