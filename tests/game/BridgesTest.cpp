// The bridge calls reach the installed platform services, and answers come back once.

#include "AdsManager.h"
#include "AdsManagerDelegate.h"
#include "EventMotionCotrol.h"
#include "InterstitialAds.h"
#include "QvSystemFunction.h"
#include "RuntimePermissionManager.h"
#include "support/FakePlatformServices.h"

#include "io/Image.h"

#include <gtest/gtest.h>

namespace {

// The fake writes each call down as text, so one comparison at the end proves the order, the
// arguments and that nothing else was called.
TEST(Bridges, CallsReachTheInstalledServicesWithTheirArguments)
{
    FakePlatformServices services;
    services.assetFiles = {"a.png", "b.png"};
    services.interstitialPreloaded = true;
    // The answers are set beforehand, one true and one false, so a bridge that returned a fixed
    // value would fail one of the two checks.
    services.showAdsAnswer = false;

    QvSystemFunction::showMoreGame();
    QvSystemFunction::openUrl("https://example.org/privacy");
    EXPECT_EQ(QvSystemFunction::listAssetFiles("room/wall").size(), 2u);
    EXPECT_EQ(QvSystemFunction::getSDCardPath(), "/sdcard");
    QvSystemFunction::sendEmailAndFilePic("Sorivelle", "body", "/sdcard/share/1.png");
    EventMotionCotrol::setMultTouch(true);
    // The kind travels as a plain number, which is why this call is recorded as "showAds(2)".
    EXPECT_FALSE(AdsManager::showAds(kTypeCrosspromoAds));
    EXPECT_TRUE(InterstitialAds::isPreloaded());
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"showMoreGame()", "openUrl(https://example.org/privacy)",
                                        "listAssetFiles(room/wall)", "getSDCardPath()",
                                        "sendEmailAndFilePic(Sorivelle,body,/sdcard/share/1.png)",
                                        "setMultTouch(true)", "showAds(2)", "isInterstitialPreloaded()"}));
}

TEST(Bridges, APermissionAnswerReachesOnlyTheHandlerSetWhenItArrives)
{
    FakePlatformServices services;
    std::vector<std::pair<int, bool>> answers;
    // The handler is process-wide and refers to a local vector, so it must be cleared before the
    // test ends. A later answer would otherwise write to a vector that no longer exists.
    RuntimePermissionManager::onPermissionGrantedResult = [&](int code, bool granted) {
        answers.emplace_back(code, granted);
    };
    // The fake keeps both requests open. The test answers them by hand, in request order, through
    // pendingPermissions.
    RuntimePermissionManager::requestRuntimePermissions(1, RuntimePermissionManager::kStoragePermission);
    RuntimePermissionManager::requestRuntimePermissions(2, RuntimePermissionManager::kStoragePermission);
    EXPECT_EQ(services.calls.front(), "requestRuntimePermissions(1,8388608)");

    services.pendingPermissions[0](true);
    RuntimePermissionManager::onPermissionGrantedResult = nullptr;  // the asking layer has left
    // The second request was made while a handler was set, yet its answer is dropped. The handler
    // is looked up when the answer arrives, not when the request is made.
    services.pendingPermissions[1](true);
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}}));
}

TEST(Bridges, WithoutServicesAlbumSavesFailAndPermissionsAreRefusedOnce)
{
    int saves = 0;
    QvSystemFunction::saveToAlbum(stage::Image(2, 2), [&](bool saved) {
        ++saves;
        EXPECT_FALSE(saved);
    }, "Sorivelle");
    // The callback has already run when saveToAlbum() returns. The count is needed because the
    // check inside the callback would never run if the callback were not called, and it also
    // catches a second call.
    EXPECT_EQ(saves, 1);

    std::vector<std::pair<int, bool>> answers;
    RuntimePermissionManager::onPermissionGrantedResult = [&](int code, bool granted) {
        answers.emplace_back(code, granted);
    };
    RuntimePermissionManager::requestRuntimePermissions(2, RuntimePermissionManager::kStoragePermission);
    // Clearing the handler straight away is possible because the refusal, with the request's own
    // code 2, is delivered inside the request call.
    RuntimePermissionManager::onPermissionGrantedResult = nullptr;
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_FALSE(AdsManager::isFullScreenShowing());
    EXPECT_FALSE(InterstitialAds::isPreloaded());
}

// Writes down what the advertising service reports.
class RecordingAdsDelegate : public AdsManagerDelegate {
public:
    std::vector<std::string> events;
    void onAdsLoaded(int kind) override { events.push_back("loaded " + std::to_string(kind)); }
    void onAdsLoadFailed(const std::string& reason, int kind) override
    {
        // Joins the reason and the kind, so the expected text "failed no fill 2" checks both
        // arguments at once.
        events.push_back("failed " + reason + " " + std::to_string(kind));
    }
    void onAdsExpanded(int kind) override { events.push_back("expanded " + std::to_string(kind)); }
    void onAdsCollapsed(int kind) override { events.push_back("collapsed " + std::to_string(kind)); }
};

TEST(Bridges, AdvertisingReportsGoToTheDelegateInCharge)
{
    AdsManager::reportAdsLoaded(kTypeInterstitialAds);  // nobody in charge: dropped
    RecordingAdsDelegate delegate;
    AdsManager::setDelegate(&delegate);
    AdsManager::reportAdsLoaded(kTypeInterstitialAds);
    AdsManager::reportAdsLoadFailed("no fill", kTypeCrosspromoAds);
    AdsManager::reportAdsExpanded(kTypeInterstitialAds);
    AdsManager::reportAdsCollapsed(kTypeInterstitialAds);
    // The delegate is a local object held by pointer, so it is taken out of charge before it goes.
    // The report that follows must be dropped, which leaves four events from six reports.
    AdsManager::setDelegate(nullptr);
    AdsManager::reportAdsCollapsed(kTypeInterstitialAds);
    EXPECT_EQ(delegate.events,
              (std::vector<std::string>{"loaded 4", "failed no fill 2", "expanded 4", "collapsed 4"}));
}

}  // namespace
