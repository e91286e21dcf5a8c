#pragma once
// The advertising service. Requests go to the platform's services; the platform reports what
// happens through the report functions, which pass it on to the delegate in charge (the
// advertising break on screen), if any.

#include <string>

class AdsManagerDelegate;

enum ADS_TYPE : int {
    kTypeCrosspromoAds = 2,
    kTypeInterstitialAds = 4,
};

class AdsManager {
public:
    static void preloadAllAds();
    static bool isFullScreenShowing();
    // True when the advertisement is being shown, false when it is not ready yet.
    static bool showAds(int kind);

    // Not owned; nullptr when no break waits for the service.
    static void setDelegate(AdsManagerDelegate* delegate);
    static AdsManagerDelegate* getDelegate();

    // Called by the platform.
    static void reportAdsLoaded(int kind);
    static void reportAdsLoadFailed(const std::string& reason, int kind);
    static void reportAdsExpanded(int kind);
    static void reportAdsCollapsed(int kind);
};
