#include "session/GameScriptHost.h"

#include "common/MyDialog.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace festoria {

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

bool GameScriptHost::answerServices(const script::ServiceChoice&, std::string& whyNot)
{
    whyNot = "scripted service answers are not available for the game yet";
    return false;
}

}  // namespace festoria
