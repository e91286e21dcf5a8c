#pragma once
// The script runner's host for the game: the engine host's scene names, plus the game's open
// question boxes, and the platform services a script answers for (`services ...`), installed for
// the game from its launch to the end of the host.

#include "script/EngineHost.h"

#include <memory>

namespace festoria {

namespace services {
class ScriptedServices;
}

class GameScriptHost : public script::EngineHost {
public:
    explicit GameScriptHost(stage::Application& game);
    ~GameScriptHost() override;

    // Installs fresh scripted services on the stage's view, then launches the game.
    bool start(stage::testkit::HeadlessStage& stage) override;
    // The questions of every MyDialog on the running scene, topmost last.
    std::vector<std::string> openDialogTexts() const override;
    // False before the game has started, as there are no services to answer yet.
    bool answerServices(const script::ServiceChoice& choice, std::string& whyNot) override;

private:
    void uninstallServices();

    std::unique_ptr<services::ScriptedServices> _services;
};

}  // namespace festoria
