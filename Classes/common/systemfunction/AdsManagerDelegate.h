#pragma once
// What an advertising break hears from the advertising service about the advertisement it asked for.

#include <string>

class AdsManagerDelegate {
public:
    virtual ~AdsManagerDelegate() = default;

    // Ready after an earlier refusal to show.
    virtual void onAdsLoaded(int kind) = 0;
    virtual void onAdsLoadFailed(const std::string& reason, int kind) = 0;
    // On screen.
    virtual void onAdsExpanded(int kind) = 0;
    // Closed.
    virtual void onAdsCollapsed(int kind) = 0;
};
