#pragma once
// Advertising on the desktop. Off by default: every request fails at once, so an advertising
// break ends at its first chance and the game goes on. In demo mode the "advertisement" is our
// own card (DemoAdCard), always ready, reported to the game as shown and closed, as a real
// service would.

#include "cli/ShellOptions.h"
#include "core/RefPtr.h"

namespace festoria::services {

class DemoAdCard;

class DesktopAdvertising {
public:
    explicit DesktopAdvertising(AdsMode mode);
    ~DesktopAdvertising();
    DesktopAdvertising(const DesktopAdvertising&) = delete;
    DesktopAdvertising& operator=(const DesktopAdvertising&) = delete;

    bool isShowing() const;
    bool isInterstitialReady() const { return _mode == AdsMode::Demo; }
    // True when the advertisement of `kind` is on screen (already, or now); false, with the
    // load-failed report, when none can be shown.
    bool show(int kind);

private:
    void closed(int kind);

    AdsMode _mode;
    stage::RefPtr<DemoAdCard> _card;
};

}  // namespace festoria::services
