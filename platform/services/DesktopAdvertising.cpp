/*
 * Answers a request for an advertisement by putting a card on the running scene, or by reporting a
 * failed load. show() keeps the card in _card and reports it expanded; when the card closes,
 * closed() lets go of it and reports it collapsed with the same kind.
 */
#include "services/DesktopAdvertising.h"

#include "AdsManager.h"
#include "core/Log.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/DemoAdCard.h"

namespace festoria::services {

DesktopAdvertising::DesktopAdvertising(AdsMode mode) : _mode(mode) {}

DesktopAdvertising::~DesktopAdvertising()
{
    // The card must not call back into services that are gone.
    if (_card)
        _card->dismiss();
}

bool DesktopAdvertising::isShowing() const { return _card && _card->isRunning(); }

bool DesktopAdvertising::show(int kind)
{
    // A request while the card is up succeeds without a second card or a second report.
    if (isShowing())
        return true;
    stage::Scene* scene = _mode == AdsMode::Demo ? stage::Director::getInstance()->getRunningScene() : nullptr;
    if (!scene) {
        AdsManager::reportAdsLoadFailed(_mode == AdsMode::Demo ? "no scene to show the card on" : "advertising is off",
                                        kind);
        return false;
    }
    _card = DemoAdCard::create([this, kind] { closed(kind); });
    scene->addChild(_card, DemoAdCard::kZOrder);
    STAGE_LOG_INFO("showing the demo advertisement (kind %d)", kind);
    AdsManager::reportAdsExpanded(kind);
    return true;
}

void DesktopAdvertising::closed(int kind)
{
    _card = nullptr;
    AdsManager::reportAdsCollapsed(kind);
}

}  // namespace festoria::services
