/*
 * Scene changes are given to ChangeLayer::loading as lambdas, so the next layer is built when the
 * lambda runs, not when the button is tapped. Both lambdas end in replaceAllScenesWith, which
 * trims the scene stack and lets turnPageTo make the visible change.
 */
#include "UIOpertaion.h"

#include "ChangeLayer.h"
#include "ChooseLayer.h"
#include "GameLogic.h"
#include "HomeLayer.h"
#include "MyDialog.h"
#include "SingleInstance.h"

#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/TransitionPageTurn.h"

using namespace stage;

void UIOpertaion::gotoChooseLayer()
{
    GameLogic* logic = SingleInstance<GameLogic>::getInstance();
    // Compared before setWillUnlockStep moves the pending step on; replaying a step that is not
    // the pending one unlocks nothing.
    if (logic->getCurrentStep() == logic->getWillUnlockStep())
        logic->unlockStep();
    logic->setWillUnlockStep();
    ChangeLayer::loading([] { replaceAllScenesWith(ChooseLayer::create()); }, ChangeLayer::kPlain);
}

bool UIOpertaion::askStartOver()
{
    // Without a running scene there is nothing to hold the dialog, so no question appears.
    Scene* scene = Director::getInstance()->getRunningScene();
    MyDialog* dialog = scene ? MyDialog::create(startOverQuestion, MyDialog::twoBtnPath) : nullptr;
    if (dialog) {
        dialog->callback = [](MyDialog*, int result) {
            if (result == MyDialog::kResultYes)
                startOver();
        };
        scene->addChild(dialog);
    }
    return true;
}

void UIOpertaion::clickHome(ui::Widget*) { askStartOver(); }

void UIOpertaion::startOver()
{
    ChangeLayer::loading([] { replaceAllScenesWith(HomeLayer::create()); }, ChangeLayer::kInterstitialBreak);
}

void UIOpertaion::replaceAllScenesWith(Layer* layer)
{
    if (!layer)
        return;
    // replaceScene swaps only the top scene, so pushed scenes would otherwise stay on the stack
    // beneath it.
    Director::getInstance()->popToRootScene();
    turnPageTo(layer);
}

void UIOpertaion::turnPageTo(Layer* layer)
{
    if (!layer)
        return;
    Director::getInstance()->replaceScene(TransitionPageTurn::create(kPageTurnTime, Scene::createWith(layer), false));
}
