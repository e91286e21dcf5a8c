/*
 * Answers the runner's questions by asking the engine's director and the node tree afresh, keeping
 * no scene state of its own.
 */
#include "script/EngineHost.h"

#include "app/Application.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/TransitionScene.h"
#include "script/ClassName.h"
#include "testkit/HeadlessStage.h"

namespace festoria::script {

EngineHost EngineHost::launching(stage::Application& application)
{
    return EngineHost([&application](stage::testkit::HeadlessStage& stage) { return stage.launch(application); });
}

std::string EngineHost::sceneClassName() const
{
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    // During a transition the running scene is the transition itself, whose class would be a
    // misleading name.
    if (!scene || isTransitionRunning())
        return {};
    // The first layer that is not the engine's own wins, so an engine layer placed before it is
    // passed over.
    for (stage::Node* child : scene->getChildren())
        if (dynamic_cast<stage::Layer*>(child) && !isEngineClass(*child))
            return classNameOf(*child);
    return classNameOf(*scene);
}

bool EngineHost::isTransitionRunning() const
{
    return dynamic_cast<stage::TransitionScene*>(stage::Director::getInstance()->getRunningScene()) != nullptr;
}

bool EngineHost::answerServices(const ServiceChoice& choice, std::string&)
{
    // Choices pile up in call order, repeats included, and are never refused, so the reason is
    // left untouched.
    _serviceAnswers.push_back(choice);
    return true;
}

bool EngineHost::hasEnded() const { return stage::Director::getInstance()->isEnding(); }

}  // namespace festoria::script
