#pragma once
// A scripted stand-in for the platform: it writes down every call and answers as the test says.
// Album saves and permission requests are answered later, by the test, as a device would.

#include "systemfunction/PlatformServices.h"

#include <functional>
#include <string>
#include <vector>

class FakePlatformServices : public PlatformServices {
public:
    // Installs itself for its lifetime.
    FakePlatformServices() { PlatformServices::install(this); }
    ~FakePlatformServices() override { PlatformServices::install(nullptr); }

    // Every call, as "name(arguments)".
    std::vector<std::string> calls;

    bool fullScreenShowing = false;
    bool showAdsAnswer = true;
    bool interstitialPreloaded = false;
    std::vector<std::string> assetFiles;
    std::string sdCardPath = "/sdcard";

    // The answers that are still to come.
    std::vector<std::function<void(bool)>> pendingAlbumSaves;
    std::vector<std::function<void(bool)>> pendingPermissions;  // granted or not

    void cacheMoreGame() override { calls.push_back("cacheMoreGame()"); }
    void showMoreGame() override { calls.push_back("showMoreGame()"); }
    void openUrl(const std::string& address) override { calls.push_back("openUrl(" + address + ")"); }
    std::vector<std::string> listAssetFiles(const std::string& folder) override
    {
        calls.push_back("listAssetFiles(" + folder + ")");
        return assetFiles;
    }
    std::string getSDCardPath() override
    {
        calls.push_back("getSDCardPath()");
        return sdCardPath;
    }
    void saveToAlbum(const stage::Image& picture, std::function<void(bool)> done, const std::string& albumName) override;
    void sendEmailAndFilePic(const std::string& subject, const std::string& body, const std::string& filePath) override
    {
        calls.push_back("sendEmailAndFilePic(" + subject + "," + body + "," + filePath + ")");
    }
    void requestRuntimePermissions(int requestCode, int permission, std::function<void(int, bool)> answer) override;
    void setMultTouch(bool enabled) override { calls.push_back(enabled ? "setMultTouch(true)" : "setMultTouch(false)"); }
    void preloadAllAds() override { calls.push_back("preloadAllAds()"); }
    bool isFullScreenShowing() override
    {
        calls.push_back("isFullScreenShowing()");
        return fullScreenShowing;
    }
    bool showAds(int kind) override
    {
        calls.push_back("showAds(" + std::to_string(kind) + ")");
        return showAdsAnswer;
    }
    bool isInterstitialPreloaded() override
    {
        calls.push_back("isInterstitialPreloaded()");
        return interstitialPreloaded;
    }
};
