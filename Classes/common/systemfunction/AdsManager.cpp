/*
 * Passes requests to the current platform services and sends the platform's reports back to a
 * single delegate. A report that arrives while no delegate is set is dropped, not kept for the
 * next one.
 */
#include "AdsManager.h"

#include "AdsManagerDelegate.h"
#include "PlatformServices.h"

namespace {
// Holds one delegate at a time without owning it, so a delegate must be replaced or cleared
// through setDelegate before it is destroyed.
AdsManagerDelegate* currentDelegate = nullptr;
}

void AdsManager::preloadAllAds() { PlatformServices::current().preloadAllAds(); }
bool AdsManager::isFullScreenShowing() { return PlatformServices::current().isFullScreenShowing(); }
bool AdsManager::showAds(int kind) { return PlatformServices::current().showAds(kind); }

void AdsManager::setDelegate(AdsManagerDelegate* delegate) { currentDelegate = delegate; }
AdsManagerDelegate* AdsManager::getDelegate() { return currentDelegate; }

void AdsManager::reportAdsLoaded(int kind)
{
    if (currentDelegate)
        currentDelegate->onAdsLoaded(kind);
}

void AdsManager::reportAdsLoadFailed(const std::string& reason, int kind)
{
    if (currentDelegate)
        currentDelegate->onAdsLoadFailed(reason, kind);
}

void AdsManager::reportAdsExpanded(int kind)
{
    if (currentDelegate)
        currentDelegate->onAdsExpanded(kind);
}

void AdsManager::reportAdsCollapsed(int kind)
{
    if (currentDelegate)
        currentDelegate->onAdsCollapsed(kind);
}
