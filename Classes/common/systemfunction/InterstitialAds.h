#pragma once
// The interstitial advertisement, which a break falls back to when a cross-promotion does not appear.

class InterstitialAds {
public:
    static bool isPreloaded();
};
