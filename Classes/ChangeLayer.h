#pragma once
// The transition screen between the big parts of the game: the loading artwork with its food
// bobbing, alone in a scene, until the next scene is built. A plain change shows it for two
// seconds; the others wait until an advertising break (a cross-promotion or an interstitial) has
// ended. The back key does nothing while it shows, and its buttons have no handler.

#include "BaseStepLayer.h"

#include <functional>

class ChangeLayer : public BaseStepLayer {
public:
    enum ChangeType : int {
        kPlain = 0,
        kCrossPromotionBreak = 1,
        kInterstitialBreak = 2,
    };

    static constexpr const char* kLayoutFile = "loading_android/LoadingScene.csb";
    // Dispatched when the advertising break of this screen is over.
    static constexpr const char* kAdsEndEvent = "ChangerAdsEnd";
    static constexpr int kLocalZOrder = 10000;
    static constexpr int kAdBreakZOrder = 9999;
    static constexpr float kPlainShowTime = 2.0f;

    // Replaces the running scene at once (no transition) with a scene holding a new transition
    // screen. `nextScene` is called when the screen has had its time; it replaces the running
    // scene itself.
    static void loading(const std::function<void()>& nextScene, ChangeType type);
    static ChangeLayer* create(const std::function<void()>& nextScene, ChangeType type);

    // The loading artwork's food bobbing for ever: "donut2", "BBQ2" and "cupcake2", 0.4 s apart.
    static void bobFood(StudioLayer* artwork);

    bool init() override;
    void onEnter() override;
    bool onBack() override { return true; }

    ChangeType getChangeType() const { return _changeType; }

    ChangeLayer(std::function<void()> nextScene, ChangeType type)  // use create()
        : _nextScene(std::move(nextScene)), _changeType(type)
    {
    }

private:
    void waitForAdvertisingBreak();
    void handOver();

    std::function<void()> _nextScene;
    ChangeType _changeType;
};
