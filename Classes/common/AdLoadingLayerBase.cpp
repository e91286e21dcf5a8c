/*
 * Runs an advertising break from two sides: a per-frame check on the overlay's own clock, and the
 * calls the advertising service makes to its delegate. loadAd() resets the state and schedules the
 * request; the delegate calls mostly record in flags what happened, and ignore kinds other than
 * the current _kind. _timeCheckSchedule() weighs those flags against the elapsed time and leads to
 * _taskDone(), at once or when the advertisement closes. The current overlay, the pending start
 * action and the callback are static, so onExit() clears them for the next break.
 */
#include "AdLoadingLayerBase.h"

#include "KeyBackEvent.h"
#include "systemfunction/InterstitialAds.h"

#include "input/EventDispatcher.h"
#include "time/CompositeActions.h"
#include "time/FrameTime.h"

#include <cmath>

namespace {
constexpr float kAskDelay = 1.5f;
constexpr const char* kTimeCheckKey = "_timeCheckSchedule";
constexpr const char* kAskKey = "_askForAd";
constexpr const char* kClockKey = "_clock";
constexpr int kEndActionTag = 0xad;
}  // namespace

AdLoadingLayerBase::~AdLoadingLayerBase()
{
    // An overlay made but never put on screen goes with the frame's pool.
    if (s_currentInstance == this)
        s_currentInstance = nullptr;
    // Another overlay may have become the delegate since, so only this overlay's own registration
    // is cleared.
    if (AdsManager::getDelegate() == this)
        AdsManager::setDelegate(nullptr);
}

bool AdLoadingLayerBase::init()
{
    if (!Layer::init())
        return false;
    s_currentInstance = this;

    _touchListener = stage::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](stage::Touch*, stage::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

void AdLoadingLayerBase::onEnter()
{
    Layer::onEnter();
    getEventDispatcher()->dispatchCustomEvent(ADS_SHOW);
    KeyBackEvent::getInstance()->addBackEvent([] { return true; }, this);
    // A timer, like the check after it: both start counting in the frame after this one.
    schedule([this](float dt) { _clock += dt; }, kClockKey);
    startTimeCheck();
    // onExit() clears this pointer, so an overlay that enters again has to register here as well
    // as in init().
    s_currentInstance = this;
}

void AdLoadingLayerBase::onExit()
{
    stopTimeCheck();
    unschedule(kAskKey);
    unschedule(kClockKey);
    loadingDoneCallback = nullptr;
    if (s_adShowAction) {
        if (stage::Scene* scene = stage::Director::getInstance()->getRunningScene())
            scene->stopAction(s_adShowAction);
        s_adShowAction = nullptr;
    }
    if (s_currentInstance == this)
        s_currentInstance = nullptr;
    if (AdsManager::getDelegate() == this)
        AdsManager::setDelegate(nullptr);
    getEventDispatcher()->dispatchCustomEvent(ADS_CLOSE);
    Layer::onExit();
}

void AdLoadingLayerBase::loadAd(bool crossPromotion)
{
    _showing = false;
    _waitingForLoad = false;
    _endRequested = false;
    _finished = false;
    _ending = false;
    // An end already queued would remove the overlay under the restarted break, so it is cancelled
    // together with its flag.
    stopActionByTag(kEndActionTag);
    _startTime = _clock;
    AdsManager::setDelegate(this);

    if (!isRunning())
        return;
    _kind = crossPromotion ? kTypeCrosspromoAds : kTypeInterstitialAds;
    unschedule(kAskKey);
    scheduleOnce(
        [this](float) {
            _expanded = false;
            startTimeCheck();
            askForAd();
        },
        kAskDelay, kAskKey);
}

void AdLoadingLayerBase::askForAd()
{
    if (!AdsManager::showAds(_kind))
        _waitingForLoad = true;
}

void AdLoadingLayerBase::onAdsLoaded(int kind)
{
    if (kind == _kind && _waitingForLoad)
        AdsManager::showAds(_kind);
}

void AdLoadingLayerBase::onAdsLoadFailed(const std::string&, int kind)
{
    if (kind == _kind)
        _finished = true;
}

void AdLoadingLayerBase::onAdsExpanded(int kind)
{
    if (kind != _kind)
        return;
    // _finished means the wait is settled, not that the advertisement is gone: _showing holds the
    // end back until it closes.
    _expanded = true;
    _finished = true;
    _showing = true;
}

void AdLoadingLayerBase::onAdsCollapsed(int kind)
{
    if (kind != _kind)
        return;
    // Set if a check wanted to end the break while the advertisement was up. If it closes before
    // the minimum time, the per-frame check goes on and ends the break later.
    if (_endRequested) {
        _taskDone();
        return;
    }
    _showing = false;
    _timeCheckSchedule(0);
}

int AdLoadingLayerBase::wholeSecondsElapsed() const
{
    // Summed frame times can land a hair below a whole second; the tolerance makes such a sum
    // count as that second.
    return static_cast<int>(std::floor(_clock - _startTime + stage::kTimeTolerance));
}

void AdLoadingLayerBase::_timeCheckSchedule(float)
{
    const int elapsed = wholeSecondsElapsed();
    // With the default minimum of 2, a failure at 1.6 s gives elapsed 1, so the break goes on
    // until 2 s.
    if (_finished && elapsed >= _minTime) {
        _adLoadInTime();
        return;
    }
    if (elapsed < _maxTime)
        return;
    // Changing _kind closes this branch, so a break falls back at most once.
    if (_fallbackAllowed && _kind == kTypeCrosspromoAds && !_expanded && InterstitialAds::isPreloaded()) {
        _waitingForLoad = false;
        _kind = kTypeInterstitialAds;
        askForAd();
        return;
    }
    _adLoadTimeOut();
}

void AdLoadingLayerBase::_adLoadInTime() { endWhenPossible(); }

void AdLoadingLayerBase::_adLoadTimeOut() { endWhenPossible(); }

void AdLoadingLayerBase::endWhenPossible()
{
    if (_showing)
        _endRequested = true;
    else
        _taskDone();
}

void AdLoadingLayerBase::_taskDone()
{
    if (_ending)
        return;
    _ending = true;
    stopTimeCheck();
    stage::Action* end = stage::CallFunc::create([this] {
        // The callback may start the next break: this overlay is gone by then.
        stage::RefPtr<AdLoadingLayerBase> keepAlive(this);
        // Copied before the removal, because onExit() clears the static callback.
        std::function<void()> done = loadingDoneCallback;
        removeFromParent();
        if (done)
            done();
    });
    end->setTag(kEndActionTag);
    runAction(end);
}

void AdLoadingLayerBase::startTimeCheck()
{
    if (!isScheduled(kTimeCheckKey))
        schedule([this](float dt) { _timeCheckSchedule(dt); }, kTimeCheckKey);
}

void AdLoadingLayerBase::stopTimeCheck() { unschedule(kTimeCheckKey); }
