#pragma once
// What the script runner needs from the application it drives, beyond the engine's stage: how it
// starts, the game's name for the running scene, its dialogs, its platform services and whether
// it has ended. The game plugs in its own host; EngineHost serves engine-only applications.

#include "script/ServiceChoice.h"

#include <string>
#include <vector>

namespace stage::testkit {
class HeadlessStage;
}

namespace festoria::script {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The normal launch on a fresh stage (frame size set, writable folder chosen, no frame run
    // yet). False when the application refused to start.
    virtual bool start(stage::testkit::HeadlessStage& stage) = 0;
    // The game class of the running scene's first layer.
    virtual std::string sceneClassName() const = 0;
    virtual bool isTransitionRunning() const = 0;
    // The texts of the dialogs that are open now.
    virtual std::vector<std::string> openDialogTexts() const = 0;
    // From now on the platform services answer so. False, with the reason, when this host cannot.
    virtual bool answerServices(const ServiceChoice& choice, std::string& whyNot) = 0;
    virtual bool hasEnded() const = 0;
};

}  // namespace festoria::script
