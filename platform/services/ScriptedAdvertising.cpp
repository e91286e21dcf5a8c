/*
 * Plays the scripted answer through delayed events on _later. show refuses, schedules a load
 * result or calls startShowing, which in turn schedules close, the one place that clears
 * _showingKind. Load results are tied to the answer they began under, while a pending close is
 * not.
 */
#include "services/ScriptedAdvertising.h"

#include "AdsManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/ScriptedAdCard.h"

namespace festoria::services {

using Mode = script::AdsAnswer::Mode;

void ScriptedAdvertising::answer(script::AdsAnswer answer)
{
    _answer = answer;
    _loading = false;
    _loaded = false;
    // Events already scheduled cannot be taken back here; they compare their saved count with this
    // one and do nothing if it has moved on.
    ++_answerCount;
}

bool ScriptedAdvertising::isInterstitialReady() const
{
    return _answer.mode == Mode::Show || (_answer.mode == Mode::Late && _loaded);
}

bool ScriptedAdvertising::show(int kind)
{
    // A second request starts nothing, whatever its kind, so one close at most is pending and
    // _showingKind has a value when it runs.
    if (isShowing())
        return true;
    switch (_answer.mode) {
    case Mode::None: return false;
    case Mode::Fail: {
        const unsigned answerCount = _answerCount;
        _later.after(0, [this, answerCount, kind] {
            if (answerCount == _answerCount)
                AdsManager::reportAdsLoadFailed("the script says loading fails", kind);
        });
        return false;
    }
    case Mode::Show: startShowing(kind, _answer.seconds); return true;
    case Mode::Late:
        if (!_loaded) {
            loadLate(kind);
            return false;
        }
        // With "late 5", a request at 0 is refused, loading ends at 5, a request at 6 shows until
        // 9, and the next one is refused again.
        _loaded = false;
        startShowing(kind, kLateShowSeconds);
        return true;
    }
    return false;
}

void ScriptedAdvertising::loadLate(int kind)
{
    if (_loading)
        return;
    _loading = true;
    const unsigned answerCount = _answerCount;
    _later.after(_answer.seconds, [this, answerCount, kind] {
        if (answerCount != _answerCount)
            return;
        _loading = false;
        _loaded = true;
        AdsManager::reportAdsLoaded(kind);
    });
}

void ScriptedAdvertising::startShowing(int kind, double seconds)
{
    _showingKind = kind;
    if (stage::Scene* scene = stage::Director::getInstance()->getRunningScene())
        if (ScriptedAdCard* card = ScriptedAdCard::create())
            scene->addChild(card, ScriptedAdCard::kZOrder);
    AdsManager::reportAdsExpanded(kind);
    _later.after(seconds, [this] { close(); });
}

void ScriptedAdvertising::close()
{
    // The running scene may have changed since the card was added, so finding no card is accepted.
    if (stage::Scene* scene = stage::Director::getInstance()->getRunningScene())
        if (stage::Node* card = scene->getChildByName(ScriptedAdCard::kNodeName))
            card->removeFromParent();
    // The state is cleared before the report, so a handler that asks for another advertisement is
    // not told that this one is still showing.
    const int kind = *_showingKind;
    _showingKind.reset();
    AdsManager::reportAdsCollapsed(kind);
}

}  // namespace festoria::services
