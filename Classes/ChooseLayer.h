#pragma once
// The step chooser, the map of the party: one button per step under the layout node "container",
// in playing order, each named after its step and the registered scene class it opens. Locked
// steps are disabled. The buttons spin in one after another; the pending step is then enabled
// and pulses, with a sparkle when it has just become available; once every step is unlocked, all
// buttons rock. A tapped step jumps to the container's anchor point and, 4 s later, the
// transition screen leads into the step's scene.

#include "BaseStepLayer.h"

#include <string>
#include <vector>

namespace stage {
class Node;
}

class ChooseLayer : public BaseStepLayer {
    DYN_DECLARE_CLASS(ChooseLayer)

public:
    static constexpr const char* kLayoutFile = "ChooseLayer.csb";
    static constexpr const char* kMusic = "sound/bg/Little kings and  queens.mp3";
    // Between the appearances of two buttons.
    static constexpr float kButtonInterval = 0.6f;
    // From the tap on a step to the transition screen.
    static constexpr float kStepOpenDelay = 4.0f;

    // Step openings so far in this run; every third one is followed by an interstitial break,
    // every sixth by a cross-promotion instead.
    inline static int stepChangeCount = 0;

    static ChooseLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(stage::ui::Widget* widget) override;

    // The buttons spin in, 0.6 s apart, each landing with a sparkle; then the pending step is
    // presented.
    void showBtns();
    // Every button rocks, when every step is unlocked.
    void showUnlockAllAnimation();

private:
    // The button of a step; null when the layout lacks it.
    stage::ui::Widget* stepButton(const std::string& step) const;
    const std::vector<std::string>& steps() const;
    void hideStepButtons();
    void showButton(stage::Node* button, float delay);
    void presentPendingStep();
    void chooseStep(stage::Node* chosen);
    // A one-shot particle effect on this layer at a world point.
    void burstAt(const std::string& particleFile, const stage::Vec2& worldPoint);

    stage::Node* _container = nullptr;  // in the layout
};
