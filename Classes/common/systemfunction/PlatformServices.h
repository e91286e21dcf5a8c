#pragma once
// The operating-system services the game needs, as one interface. The bridge classes
// (QvSystemFunction, RuntimePermissionManager, EventMotionCotrol, AdsManager, InterstitialAds)
// forward to the current implementation: the desktop shell installs the real one, tests a
// scripted fake. Until one is installed a stand-in answers as a device without those services
// would: nothing opens, nothing is listed, album saves fail, permissions are refused, no
// advertisement is ready.
//
// Answers that arrive later (album save, permission) come through the callback passed with the
// request, on the main thread, once.

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Image;
}

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // The maker's other apps.
    virtual void cacheMoreGame() = 0;
    virtual void showMoreGame() = 0;
    virtual void openUrl(const std::string& address) = 0;

    // Names of the files in an asset folder.
    virtual std::vector<std::string> listAssetFiles(const std::string& folder) = 0;
    // A folder on external storage where shared pictures can be written.
    virtual std::string getSDCardPath() = 0;
    virtual void saveToAlbum(const stage::Image& picture, std::function<void(bool saved)> done,
                             const std::string& albumName) = 0;
    virtual void sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                     const std::string& filePath) = 0;
    virtual void requestRuntimePermissions(int requestCode, int permission,
                                           std::function<void(int requestCode, bool granted)> answer) = 0;

    // Whether several fingers at once reach the game.
    virtual void setMultTouch(bool enabled) = 0;

    // Advertising. Kinds are AdsManager's ADS_TYPE values. Events about what is on screen go to
    // AdsManager's report functions.
    virtual void preloadAllAds() = 0;
    virtual bool isFullScreenShowing() = 0;
    // True when the advertisement is being shown, false when it is not ready yet.
    virtual bool showAds(int kind) = 0;
    virtual bool isInterstitialPreloaded() = 0;

    // The implementation in use (the stand-in when none is installed).
    static PlatformServices& current();
    // Not owned; it must outlive its installation. nullptr goes back to the stand-in.
    static void install(PlatformServices* services);
};
