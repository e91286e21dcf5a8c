/*
 * Plays the cake chooser as a chain of timed actions. init hides the cakes, title and light; after
 * the page transition, delayed calls to flyIn bring the cakes in, and the landing of cake 0
 * reveals the rest and gives touches back. A tap is matched to a cake by widget name, and its
 * position in cakeNames is the index for both FoodData and the table of decoration scenes. The
 * event dispatcher belongs to the whole game, so a flag remembers that this layer switched it off
 * and onExit undoes it.
 */
#include "ChooseCakeLayer.h"

#include "ActionHelper.h"
#include "CakeDecLayer.h"
#include "FoodData.h"
#include "PersonCakeDecLayer.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "particleLayer.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/TransitionPageTurn.h"
#include "time/Actions.h"
#include "ui/PageView.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

using namespace stage;

DYN_REGISTER_CLASS(ChooseCakeLayer);

namespace {

constexpr float kFlyStartScale = 0.8f;
constexpr float kFlyTime = 0.65f;
constexpr float kJumpHeight = 300;
// Seconds per point of the sideways slide after the jump.
constexpr float kSlideSecondsPerPoint = 0.0007f;

constexpr float kTitleTime = 0.9f;
constexpr float kLightGrowTime = 0.8f;
constexpr float kLightDegreesPerSecond = 50;

constexpr float kPulseScale = 1.07f;
constexpr float kPulseHalf = 0.5f;
constexpr float kPulsePause = 0.8f;

// The decoration scene of each cake, in cake order.
Scene* (*const kDecorationScenes[])() = {PersonCakeDecLayer::createScene, CakeDecLayer::createScene};

}  // namespace

ChooseCakeLayer* ChooseCakeLayer::create() { return makeAutoreleased<ChooseCakeLayer>(); }

bool ChooseCakeLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    // Later methods use _studioLayer without a null check, so a failed load has to fail init.
    if (!loadStudioLayer(kLayoutFile))
        return false;
    if (auto* pages = dynamic_cast<ui::PageView*>(_studioLayer->getNodeByName("PageView"))) {
        pages->setUsingCustomScrollThreshold(true);
        pages->setCustomScrollThreshold(kPageScrollThreshold);
    }
    for (const std::string& name : cakeNames)
        if (Node* cake = _studioLayer->getNodeByName(name))
            cake->setVisible(false);
    // The title and the light come in once the last cake has landed.
    for (const char* name : {"title", "light"})
        if (Node* node = _studioLayer->getNodeByName(name))
            node->setVisible(false);
    return true;
}

void ChooseCakeLayer::onEnterTransitionDidFinish()
{
    BaseStepLayer::onEnterTransitionDidFinish();
    SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(kMusic);
    setInputEnabled(false);
    float delay = 0;
    // The unsigned index is tested before it is decremented, so the loop ends after 0 without
    // wrapping. With two names, cake 1 starts at 0.6 s and cake 0 at 1.2 s; a cake missing from
    // the layout still uses up its slot.
    for (size_t index = cakeNames.size(); index-- > 0;) {
        delay += kFlyInInterval;
        Node* cake = _studioLayer->getNodeByName(cakeNames[index]);
        if (!cake)
            continue;
        // Read now, because flyIn moves the cake to the corner before sending it here.
        const Vec2 place = cake->getPosition();
        cake->setVisible(false);
        ActionHelper::delayFunc(delay, this, [this, index, place] { flyIn(index, place); });
    }
}

void ChooseCakeLayer::onExit()
{
    // Touches never stay off once the chooser has gone, even if it goes before the last landing.
    if (_inputSwitchedOff)
        setInputEnabled(true);
    BaseStepLayer::onExit();
}

void ChooseCakeLayer::flyIn(size_t index, const Vec2& place)
{
    Node* cake = _studioLayer->getNodeByName(cakeNames[index]);
    Node* parent = cake->getParent();
    const Size size = getContentSize();
    // The cake is placed in its parent's coordinates, so both the middle and the corner are
    // converted first.
    const float middleX = parent->convertToNodeSpace({size.width / 2, size.height / 2}).x;
    const Vec2 jumpTarget = index == 1 ? Vec2{middleX, place.y} : place;
    const Vec2 start = parent->convertToNodeSpace({0, 0});

    cake->setPosition(start);
    cake->setScale(kFlyStartScale);
    cake->runAction(ScaleTo::create(kFlyTime, 1.0f));
    // The slide's time comes from the whole distance between corner and place: 1000 points take
    // 0.7 s, so landed runs 0.65 + 0.7 = 1.35 s after the start. Cake 0 is already at its place
    // after the jump and just waits out that time.
    cake->runAction(Sequence::create(JumpTo::create(kFlyTime, jumpTarget, kJumpHeight, 1),
                                     MoveTo::create(std::fabs(place.x - start.x) * kSlideSecondsPerPoint, place),
                                     CallFunc::create([this, index] { landed(index); })));
    SingleInstance<SoundPlayer>::getInstance()->playEffect(kFlyInSound);
    // Shown last, once the cake is in the corner at its small scale, so it is not seen at its
    // resting place first.
    cake->setVisible(true);
}

void ChooseCakeLayer::landed(size_t index)
{
    // Cake 0 flies last.
    if (index != 0)
        return;
    showTitleAndLight();
    setInputEnabled(true);
}

void ChooseCakeLayer::showTitleAndLight()
{
    if (Node* title = _studioLayer->getNodeByName("title")) {
        ActionHelper::showBackOut(title, title->getPosition(), ActionHelper::SHOW_LEFT, nullptr, kTitleTime);
        title->setVisible(true);
    }
    if (Node* light = _studioLayer->getNodeByName("light")) {
        light->setVisible(true);
        light->setScale(0);
        // The endless turning begins from a callback after the growth; 50 degrees a second make a
        // full turn in 7.2 s.
        light->runAction(Sequence::create(ScaleTo::create(kLightGrowTime, 1.0f), CallFunc::create([light] {
                                              light->runAction(
                                                  RepeatForever::create(RotateBy::create(1, kLightDegreesPerSecond)));
                                          })));
    }
}

void ChooseCakeLayer::setInputEnabled(bool enabled)
{
    // Dispatcher and flag change together, because onExit relies on the flag alone.
    Director::getInstance()->getEventDispatcher()->setEnabled(enabled);
    _inputSwitchedOff = !enabled;
}

void ChooseCakeLayer::touchEnd(ui::Widget* widget)
{
    const auto found = std::find(cakeNames.begin(), cakeNames.end(), widget->getName());
    if (found == cakeNames.end())
        return;
    const size_t index = static_cast<size_t>(found - cakeNames.begin());
    // One choice: the scene changes once.
    _studioLayer->setIsChange(true);
    FoodData::setCakeIndex(static_cast<int>(index));
    if (particleLayer* overlay = particleLayer::create())
        addChild(overlay, kOverlayZOrder);
    widget->runAction(Sequence::create(ScaleTo::create(kPulseHalf, kPulseScale), ScaleTo::create(kPulseHalf, 1.0f),
                                       DelayTime::create(kPulsePause),
                                       CallFunc::create([index] { openDecoration(index); })));
}

// The index must be a position in cakeNames. kDecorationScenes has one entry for each name, so a
// further cake needs an entry in both.
void ChooseCakeLayer::openDecoration(size_t index)
{
    if (Scene* scene = kDecorationScenes[index]())
        Director::getInstance()->replaceScene(TransitionPageTurn::create(kPageTurnTime, scene, false));
}
