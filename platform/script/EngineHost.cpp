#include "script/EngineHost.h"

#include "app/Application.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/TransitionScene.h"
#include "testkit/HeadlessStage.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace festoria::script {

namespace {

std::string demangled(const char* mangled)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Drops namespaces, including "(anonymous namespace)::" of classes defined in tests.
std::string unqualified(const std::string& name)
{
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

std::string classNameOf(const stage::Node& node) { return unqualified(demangled(typeid(node).name())); }

EngineHost EngineHost::launching(stage::Application& application)
{
    return EngineHost([&application](stage::testkit::HeadlessStage& stage) { return stage.launch(application); });
}

std::string EngineHost::sceneClassName() const
{
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene || isTransitionRunning())
        return {};
    for (stage::Node* child : scene->getChildren())
        if (dynamic_cast<stage::Layer*>(child))
            return classNameOf(*child);
    return classNameOf(*scene);
}

bool EngineHost::isTransitionRunning() const
{
    return dynamic_cast<stage::TransitionScene*>(stage::Director::getInstance()->getRunningScene()) != nullptr;
}

bool EngineHost::answerServices(const ServiceChoice& choice, std::string&)
{
    _serviceAnswers.push_back(choice);
    return true;
}

bool EngineHost::hasEnded() const { return stage::Director::getInstance()->isEnding(); }

}  // namespace festoria::script
