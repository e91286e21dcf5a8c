#pragma once
// The game's platform services on a desktop: web pages in the desktop's browser, the album as a
// folder under the user's pictures folder, e-mail through the desktop's mail program (or an
// outbox folder), permissions granted on the next frame, multi-touch on the view, and advertising
// off unless the demo card is asked for.

#include "PlatformServices.h"
#include "cli/ShellOptions.h"
#include "services/DesktopAdvertising.h"
#include "services/UserSettings.h"

#include <memory>
#include <optional>
#include <string>

namespace stage {
class View;
}

namespace festoria::services {

class ProgramLauncher;

struct DesktopServicesOptions {
    AdsMode ads = AdsMode::None;
    std::string privacyUrl;    // from the command line; empty: the settings file's, else our page
    std::string settingsFile;  // empty: the user's settings file
};

class DesktopServices final : public PlatformServices {
public:
    // Our own pages in the asset pack.
    static constexpr const char* kMoreGamesPage = "pages/more-games.html";
    static constexpr const char* kPrivacyPage = "pages/privacy.html";

    // `view` and `launcher` must outlive the services. Reads the settings file.
    DesktopServices(stage::View& view, ProgramLauncher& launcher, const DesktopServicesOptions& options);

    // The privacy page's address: the command line's, else the settings file's, else our page
    // ("" when the pack has none).
    std::string privacyAddress() const;

    void cacheMoreGame() override;
    void showMoreGame() override;
    // An empty address opens the privacy page.
    void openUrl(const std::string& address) override;

    std::vector<std::string> listAssetFiles(const std::string& folder) override;
    // "<writable folder>/shared", made when first asked for.
    std::string getSDCardPath() override;
    void saveToAlbum(const stage::Image& picture, std::function<void(bool saved)> done,
                     const std::string& albumName) override;
    // Through xdg-email; without it, into "<writable folder>/outbox/".
    void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& filePath) override;
    // Granted, on the next frame.
    void requestRuntimePermissions(int requestCode, int permission,
                                   std::function<void(int requestCode, bool granted)> answer) override;

    void setMultTouch(bool enabled) override;

    void preloadAllAds() override {}
    bool isFullScreenShowing() override { return _advertising.isShowing(); }
    bool showAds(int kind) override { return _advertising.show(kind); }
    bool isInterstitialPreloaded() override { return _advertising.isInterstitialReady(); }

private:
    // Opens the address in the browser, when it is a web page or a local file.
    void openAddress(const std::string& address);
    // The file address of a page of the pack, or "" (logged) when the pack does not have it.
    std::string packPageAddress(const char* page) const;
    const std::string& picturesFolder();

    stage::View& _view;
    ProgramLauncher& _launcher;
    std::string _privacyUrl;  // the command line's or the settings file's
    std::optional<std::string> _picturesFolder;  // asked of the desktop on the first save
    DesktopAdvertising _advertising;
    // Answers scheduled for the next frame check it, so none arrives after the services are gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    unsigned _permissionRequests = 0;
};

}  // namespace festoria::services
