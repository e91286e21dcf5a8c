/*
 * Button releases reach touchEnd, where the widget's name picks either a platform page or
 * playClick, which hands _nextSceneClass to the class registry. The back key takes a second path:
 * onBack shows a dialog and returns at once, and the answer comes back later through
 * onExitAnswered. A subclass has to fill _nextSceneClass before play is pressed.
 */
#include "BaseHomeLayer.h"

#include "ActionHelper.h"
#include "MyDialog.h"
#include "UIOpertaion.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

using namespace stage;

bool BaseHomeLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    // The list must be empty before onEnter runs, because the base hides every button still named
    // in it and slides it in later.
    _commonButtons.clear();
    return true;
}

void BaseHomeLayer::touchEnd(ui::Widget* widget)
{
    const std::string& name = widget->getName();
    if (name == "btn_more")
        QvSystemFunction::showMoreGame();
    else if (name == "btn_play")
        playClick();
    else if (name == "btn_privacy")
        QvSystemFunction::openUrl(_privacyUrl);
}

void BaseHomeLayer::playClick() { showSceneByName(_nextSceneClass); }

void BaseHomeLayer::showSceneByName(const std::string& className)
{
    // The cast also gives null for a registered class that is no Layer.
    if (auto* layer = dynamic_cast<Layer*>(DynObject::createDynObject(className)))
        UIOpertaion::turnPageTo(layer);
}

bool BaseHomeLayer::onBack()
{
    MyDialog* dialog = MyDialog::create(exitQuestion, MyDialog::twoBtnPath);
    if (dialog) {
        dialog->callback = [this](MyDialog*, int result) { onExitAnswered(result); };
        if (Scene* scene = getScene())
            scene->addChild(dialog);
    }
    return true;
}

void BaseHomeLayer::onExitAnswered(int result)
{
    if (result != MyDialog::kResultYes)
        return;
    // Input goes off before the delay starts, so no further tap or key can open something during
    // the wait.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    ActionHelper::delayFunc(kExitDelay, this, [] { Director::getInstance()->end(); });
}
