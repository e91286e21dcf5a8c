#include "PlatformServices.h"

namespace {

// A device without any of the services.
class AbsentPlatformServices final : public PlatformServices {
public:
    void cacheMoreGame() override {}
    void showMoreGame() override {}
    void openUrl(const std::string&) override {}
    std::vector<std::string> listAssetFiles(const std::string&) override { return {}; }
    std::string getSDCardPath() override { return {}; }
    void saveToAlbum(const stage::Image&, std::function<void(bool)> done, const std::string&) override
    {
        // The refusal arrives before saveToAlbum returns, so callers must be ready for it by then.
        // Calling an empty std::function would throw, hence the test.
        if (done)
            done(false);
    }
    void sendEmailAndFilePic(const std::string&, const std::string&, const std::string&) override {}
    void requestRuntimePermissions(int requestCode, int, std::function<void(int, bool)> answer) override
    {
        if (answer)
            answer(requestCode, false);
    }
    void setMultTouch(bool) override {}
    void preloadAllAds() override {}
    bool isFullScreenShowing() override { return false; }
    bool showAds(int) override { return false; }
    bool isInterstitialPreloaded() override { return false; }
};

PlatformServices* installed = nullptr;

}  // namespace

PlatformServices& PlatformServices::current()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static AbsentPlatformServices absent;
    return installed ? *installed : absent;
}

void PlatformServices::install(PlatformServices* services) { installed = services; }
