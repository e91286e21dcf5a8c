#pragma once
// The script runner's host for the game: the engine host's scene names, plus the game's open
// question boxes. Scripted service answers are not wired to the game's services yet: a script
// that asks for them fails with the reason.

#include "script/EngineHost.h"

namespace festoria {

class GameScriptHost : public script::EngineHost {
public:
    explicit GameScriptHost(stage::Application& game) : EngineHost(launching(game)) {}

    // The questions of every MyDialog on the running scene, topmost last.
    std::vector<std::string> openDialogTexts() const override;
    bool answerServices(const script::ServiceChoice& choice, std::string& whyNot) override;
};

}  // namespace festoria
