#pragma once
// The game's title: the party food flies in and bursts into stars, the couple slides in, the logo
// spins into place, the play button pops up and pulses. Play goes through the transition screen
// (with an interstitial break) to the step chooser.

#include "common/BaseHomeLayer.h"

#include "core/Math.h"

class HomeLayer : public BaseHomeLayer {
public:
    inline static const std::string music = "sound/bg/Little kings and  queens.mp3";
    inline static const std::string flyInSound = "sound/general/ingredients_fly_in.mp3";
    inline static const std::string titleSound = "sound/general/award stick_in.mp3";

    static HomeLayer* create();

    bool init() override;
    void onEnter() override;
    // The entrance starts here.
    void onEnterTransitionDidFinish() override;
    void playClick() override;

private:
    stage::Node* node(const std::string& name) const { return findLayoutNode(name); }
    void flyInFood();
    void slideInPeople();
    void spinInLogo();
    void popUpButtons();
};
