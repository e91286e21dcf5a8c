#pragma once
// What a script run shows while a scripted advertisement is on screen: a plain card over the whole
// visible area, named so that a script can see it, which swallows every touch. It has no clock of
// its own; the scripted advertising takes it away when the advertisement closes.

#include "scene/Layer.h"

namespace festoria::services {

class ScriptedAdCard : public stage::LayerColor {
public:
    static constexpr const char* kNodeName = "scripted_ad";
    // Above everything the game puts on a scene (its advertising overlay uses 9999).
    static constexpr int kZOrder = 100000;

    static ScriptedAdCard* create();

private:
    bool init() override;
};

}  // namespace festoria::services
