#pragma once
// The celebration overlay: a burst of confetti, stars and hearts with a cheer, laid over a
// scene whose step is done. The scene adds it as a child and leaves it; it goes with the scene.
// The particle systems of its layout start by themselves and remove themselves once spent.

#include "BaseStepLayer.h"

class particleLayer : public BaseStepLayer {
public:
    static constexpr const char* kLayoutFile = "particleLayer.csb";
    // The node whose sound is the cheer.
    static constexpr const char* kCheerNode = "particle";

    static particleLayer* create();
    bool init() override;
    // Its layout's buttons do nothing.
    void touchEnd(stage::ui::Widget* widget) override {}
};
