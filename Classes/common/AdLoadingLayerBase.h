#pragma once
// An advertising break: an overlay that covers the running scene, swallowing every touch and the
// back key, while the advertising service shows a full-screen advertisement, and that reports
// once, through loadingDoneCallback, when the break is over. The break asks for its advertisement
// 1.5 s after it starts; it ends when the advertisement closes, when it fails to load, or when
// it has not appeared within the maximum time (a cross-promotion that does not appear may first
// fall back to a preloaded interstitial). It never ends before the minimum time.
//
// Times are counted on the frame clock, in whole seconds since the break (re)started, so a break
// runs the same on every machine and in tests.
//
// One overlay at a time: showing a break while one is on screen restarts the wait on that one.
// An overlay removed without ending its break (with its scene, say) does not call back.

#include "systemfunction/AdsManager.h"
#include "systemfunction/AdsManagerDelegate.h"

#include "core/RefPtr.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "time/Action.h"
#include "time/ActionInstant.h"

#include <functional>
#include <string>

class AdLoadingLayerBase : public stage::Layer, public AdsManagerDelegate {
public:
    inline static const std::string ADS_SHOW = "ADS_SHOW";
    inline static const std::string ADS_CLOSE = "ADS_CLOSE";

    // The overlay on screen, if any.
    inline static AdLoadingLayerBase* s_currentInstance = nullptr;
    // The action that will start a break on the running scene, while it is pending.
    inline static stage::RefPtr<stage::Action> s_adShowAction;
    // Called once when a break ends; cleared, uncalled, when an overlay goes.
    inline static std::function<void()> loadingDoneCallback;

    // Puts an overlay of kind T (a new one unless one is on screen) on `parent`, or on the running
    // scene when it is null, at `zOrder`, and (re)starts its break.
    template <class T>
    static void showLoading(bool crossPromotion, stage::Node* parent, int zOrder);
    // Starts a break the way callers do: an action of the running scene that shows the overlay
    // there at `zOrder` on the next frame, kept in s_adShowAction until it has run.
    template <class T>
    static void startBreakOnRunningScene(bool crossPromotion, int zOrder);

    ~AdLoadingLayerBase() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // (Re)starts the break's wait and, 1.5 s later, asks for a cross-promotion or an interstitial.
    void loadAd(bool crossPromotion);

    float getLoadingMaxTime() const { return _maxTime; }
    void setLoadingMaxTime(float seconds) { _maxTime = seconds; }
    float getLoadingMinTime() const { return _minTime; }
    void setLoadingMinTime(float seconds) { _minTime = seconds; }
    int getAdKind() const { return _kind; }

    void onAdsLoaded(int kind) override;
    void onAdsLoadFailed(const std::string& reason, int kind) override;
    void onAdsExpanded(int kind) override;
    void onAdsCollapsed(int kind) override;

protected:
    // The per-frame check: ends the break, or falls back to an interstitial, when it is time.
    void _timeCheckSchedule(float dt);
    // The advertisement has been shown or has failed, and the minimum time is over.
    void _adLoadInTime();
    // The maximum time is over.
    void _adLoadTimeOut();
    // Ends the break, once: as the overlay's next action it goes, then the callback is called.
    void _taskDone();

private:
    void startTimeCheck();
    void stopTimeCheck();
    void askForAd();
    // Ends now, or when the advertisement on screen closes.
    void endWhenPossible();
    int wholeSecondsElapsed() const;

    int _kind = kTypeInterstitialAds;
    double _clock = 0;      // seconds this overlay has run
    double _startTime = 0;  // on _clock
    float _maxTime = 5.0f;
    float _minTime = 2.0f;
    bool _showing = false;
    bool _waitingForLoad = false;
    bool _endRequested = false;
    bool _finished = false;
    bool _expanded = false;
    bool _fallbackAllowed = true;  // a cross-promotion that does not appear may become an interstitial
    bool _ending = false;  // the break has ended; the overlay goes with its next action
    stage::RefPtr<stage::EventListenerTouchOneByOne> _touchListener;
};

template <class T>
void AdLoadingLayerBase::showLoading(bool crossPromotion, stage::Node* parent, int zOrder)
{
    if (!s_currentInstance) {
        stage::Node* target = parent ? parent : stage::Director::getInstance()->getRunningScene();
        if (T* overlay = T::create(); overlay && target)
            target->addChild(overlay, zOrder);
    }
    s_adShowAction = nullptr;
    if (s_currentInstance)
        s_currentInstance->loadAd(crossPromotion);
}

template <class T>
void AdLoadingLayerBase::startBreakOnRunningScene(bool crossPromotion, int zOrder)
{
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    s_adShowAction = scene->runAction(
        stage::CallFunc::create([crossPromotion, zOrder] { showLoading<T>(crossPromotion, nullptr, zOrder); }));
}
