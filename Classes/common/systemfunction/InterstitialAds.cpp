/*
 * Asks the current platform services each time and remembers no answer.
 */
#include "InterstitialAds.h"

#include "PlatformServices.h"

bool InterstitialAds::isPreloaded() { return PlatformServices::current().isInterstitialPreloaded(); }
