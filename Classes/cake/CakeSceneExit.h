#pragma once
// How the cake decoration scenes end: the photograph of the stand that the eating scene shows
// ("personCake.png" in the writable folder), the celebration and the way back to the step
// chooser, and the reset back to the cake chooser.

#include <string>

namespace stage {
class Node;
}
class BaseStepLayer;
class StudioLayer;

class CakeSceneExit {
public:
    static constexpr const char* kPictureFile = "personCake.png";
    static constexpr const char* kCakeChooser = "ChooseCakeLayer";
    static constexpr float kSlideOutSeconds = 0.8f;
    static constexpr float kLeaveDelay = 3.3f;
    static constexpr float kResetFadeSeconds = 0.8f;

    // Drops the old picture from the texture cache, then draws the stand, moved to the origin
    // with its anchor at its corner, into a picture of its content size, with `leftOut` (if any)
    // hidden meanwhile, and saves it. False when nothing could be saved; a failed save leaves no
    // partial file.
    static bool photograph(stage::Node* stand, stage::Node* leftOut);
    // Slides the icon bar and the tab board out downwards and "btn_reset" (left) and "btn_next"
    // (right) out for good, lays the celebration over `scene` and, 3.3 s later, returns to the
    // step chooser with the step done.
    static void celebrateAndLeave(BaseStepLayer* scene, StudioLayer* layout);
    // Fades through white to a new cake chooser; the layout ignores its buttons from now on.
    // Nothing happens when the chooser cannot be made.
    static void backToCakeChooser(StudioLayer* layout);

    CakeSceneExit() = delete;
};
