/*
 * Handles the ways out of a cake scene: saving a picture of the stand, celebrating before the step
 * chooser, or fading back to the cake chooser. photograph changes the live stand for the length of
 * one drawing and then restores its position and anchor. The two exits block the layout through
 * setIsChange before the scene change comes.
 */
#include "cake/CakeSceneExit.h"

#include "ActionHelper.h"
#include "BaseStepLayer.h"
#include "DynObject.h"
#include "StudioLayer.h"
#include "UIOpertaion.h"
#include "particleLayer.h"

#include "io/FileUtils.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/TextureCache.h"
#include "scene/TransitionFade.h"


using namespace stage;

bool CakeSceneExit::photograph(Node* stand, Node* leftOut)
{
    // The eating scene must read the new file, not a texture of the old one.
    Director::getInstance()->getTextureCache()->removeTextureForKey(FileUtils::getInstance().getWritablePath() +
                                                                    kPictureFile);
    if (!stand)
        return false;
    const Size size = stand->getContentSize();
    RenderTexture* picture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!picture)
        return false;

    // Kept for the restore below, because the stand is still part of the scene on screen.
    const Vec2 position = stand->getPosition();
    const Vec2 anchor = stand->getAnchorPoint();
    // With its lower left corner at the texture's origin, the stand's content rectangle covers the
    // texture exactly; at its usual position it would be drawn shifted or cut off.
    stand->setPosition(Vec2{0, 0});
    stand->setAnchorPoint(Vec2{0, 0});
    picture->begin();
    if (leftOut)
        leftOut->setVisible(false);
    stand->visit();
    picture->end();
    stand->setPosition(position);
    stand->setAnchorPoint(anchor);
    if (leftOut)
        leftOut->setVisible(true);
    return picture->saveToFile(kPictureFile);
}

void CakeSceneExit::celebrateAndLeave(BaseStepLayer* scene, StudioLayer* layout)
{
    const struct {
        const char* name;
        ActionHelper::ShowDirection direction;
        bool remove;
    } exits[] = {{"icon_bg", ActionHelper::SHOW_BOTTOM, false},
                 {"dec_board0", ActionHelper::SHOW_BOTTOM, false},
                 {"btn_reset", ActionHelper::SHOW_LEFT, true},
                 {"btn_next", ActionHelper::SHOW_RIGHT, true}};
    // Names absent from the layout are skipped, so layouts lacking some of these nodes work too.
    for (const auto& exit : exits)
        if (Node* node = layout->getNodeByName(exit.name))
            ActionHelper::hide(node, exit.direction, nullptr, exit.remove, kSlideOutSeconds);
    layout->setIsChange(true);
    if (particleLayer* overlay = particleLayer::create())
        scene->addChild(overlay);
    // The delay runs as an action on the scene and outlasts the 0.8 s slide-out.
    ActionHelper::delayFunc(kLeaveDelay, scene, [] { UIOpertaion::gotoChooseLayer(); });
}

void CakeSceneExit::backToCakeChooser(StudioLayer* layout)
{
    // The cast gives null both for a failed creation and for an object that is no Layer. Testing
    // it before setIsChange leaves the buttons working when there is nowhere to go.
    auto* chooser = dynamic_cast<Layer*>(DynObject::createDynObject(kCakeChooser));
    if (!chooser)
        return;
    layout->setIsChange(true);
    Director::getInstance()->replaceScene(
        TransitionFade::create(kResetFadeSeconds, Scene::createWith(chooser), Color3B::WHITE));
}
