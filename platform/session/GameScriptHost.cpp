/*
 * Ties a script run to the game's global state: starting swaps a fresh set of scripted services
 * into the global platform slot before the engine host launches the game, and dialog texts are
 * read from the live scene graph.
 */
#include "session/GameScriptHost.h"

#include "common/MyDialog.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/ScriptedServices.h"
#include "testkit/HeadlessStage.h"

namespace festoria {

GameScriptHost::GameScriptHost(stage::Application& game) : EngineHost(launching(game)) {}

GameScriptHost::~GameScriptHost() { uninstallServices(); }

void GameScriptHost::uninstallServices()
{
    // Clears the slot only while it still holds this host's services, so a set installed later by
    // other code stays in place.
    if (_services && &PlatformServices::current() == _services.get())
        PlatformServices::install(nullptr);
}

bool GameScriptHost::start(stage::testkit::HeadlessStage& stage)
{
    // Uninstalled first because the assignment below destroys the previous services, and the slot
    // would otherwise point at freed memory until the next install.
    uninstallServices();
    _services = std::make_unique<services::ScriptedServices>(stage.view());
    PlatformServices::install(_services.get());
    return EngineHost::start(stage);
}

std::vector<std::string> GameScriptHost::openDialogTexts() const
{
    std::vector<std::string> texts;
    if (stage::Scene* scene = stage::Director::getInstance()->getRunningScene())
        scene->enumerateNodes([&](stage::Node* node) {
            if (auto* dialog = dynamic_cast<MyDialog*>(node); dialog && dialog->isVisibleInHierarchy())
                texts.push_back(dialog->text);
            return false;
        });
    return texts;
}

bool GameScriptHost::answerServices(const script::ServiceChoice& choice, std::string& whyNot)
{
    if (!_services) {
        whyNot = "the game has not started, so there are no services to answer yet";
        return false;
    }
    _services->answer(choice);
    return true;
}

}  // namespace festoria
