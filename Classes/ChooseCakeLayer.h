#pragma once
// The cake chooser: the two cakes ("0" the figure cake, "1" the tiered cake) fly in one after the
// other from the lower-left corner while no touch reaches the game; when the last has landed the
// title slides in, the light behind the cakes grows and turns, and touches come back. A tapped
// cake is stored in FoodData, celebrated, pulses, and 1.8 s later the page turns to its
// decoration scene.

#include "BaseStepLayer.h"

#include <string>
#include <vector>

class ChooseCakeLayer : public BaseStepLayer {
    DYN_DECLARE_CLASS(ChooseCakeLayer)

public:
    static constexpr const char* kLayoutFile = "ChooseCakeLayer.csb";
    static constexpr const char* kMusic = "sound/bg/the-switch.mp3";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    // The cakes' button names; a name's position is the cake index.
    inline static const std::vector<std::string> cakeNames{"0", "1"};
    // The cakes start flying in this far apart, the last named first.
    static constexpr float kFlyInInterval = 0.6f;
    static constexpr float kPageScrollThreshold = 75;
    static constexpr float kPageTurnTime = 1.8f;
    static constexpr int kOverlayZOrder = 10;

    static ChooseCakeLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void touchEnd(stage::ui::Widget* widget) override;

private:
    // Cake `index` jumps from the lower-left corner (cake 1 to the middle first) to `place`.
    void flyIn(size_t index, const stage::Vec2& place);
    void landed(size_t index);
    void showTitleAndLight();
    void setInputEnabled(bool enabled);
    // Turns the page to the decoration scene of the cake.
    static void openDecoration(size_t index);

    bool _inputSwitchedOff = false;
};
