#pragma once
// The host for applications built on the engine alone (the showcase, and the small scenes of the
// runner's tests): scene classes are the C++ types' own names, there are no dialogs, and service
// answers are only remembered, as there are no services to give them to.

#include "script/ScriptHost.h"

#include <functional>

namespace stage {
class Application;
}

namespace festoria::script {

class EngineHost : public ScriptHost {
public:
    using Starter = std::function<bool(stage::testkit::HeadlessStage&)>;

    explicit EngineHost(Starter starter) : _starter(std::move(starter)) {}
    // Launches the application's hooks on the stage's view.
    static EngineHost launching(stage::Application& application);

    bool start(stage::testkit::HeadlessStage& stage) override { return _starter(stage); }
    // The class of the running scene's first child that is a layer of a class built on the
    // engine's (a colour layer for the background does not count); without one, the scene's.
    // Empty while a transition runs or before the first scene.
    std::string sceneClassName() const override;
    bool isTransitionRunning() const override;
    std::vector<std::string> openDialogTexts() const override { return {}; }
    bool answerServices(const ServiceChoice& choice, std::string& whyNot) override;
    bool hasEnded() const override;

    const std::vector<ServiceChoice>& serviceAnswers() const { return _serviceAnswers; }

private:
    Starter _starter;
    std::vector<ServiceChoice> _serviceAnswers;
};

}  // namespace festoria::script
