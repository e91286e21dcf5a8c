/*
 * Puts a loading screen between two scenes and calls the given function when the wait is over. On
 * entering, the layer either starts a timer or listens for the event that ends an advertising
 * break; both ways lead to the same hand-over, and the function passed in, not this layer,
 * replaces the scene.
 */
#include "ChangeLayer.h"

#include "ActionHelper.h"
#include "AdLoadingLayerBase.h"
#include "Zq_adLoadingLayer.h"
#include "systemfunction/AdsManager.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerCustom.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "time/Actions.h"

#include <array>
#include <string>

using namespace stage;

namespace {

constexpr float kFoodBobDelay = 0.4f;
constexpr float kFoodBobHalf = 0.9f;
constexpr float kFoodBobHeight = 10;

}  // namespace

void ChangeLayer::loading(const std::function<void()>& nextScene, ChangeType type)
{
    ChangeLayer* layer = create(nextScene, type);
    if (!layer)
        return;
    Scene* scene = Scene::create();
    scene->addChild(layer, kLocalZOrder);
    Director::getInstance()->replaceScene(scene);
}

ChangeLayer* ChangeLayer::create(const std::function<void()>& nextScene, ChangeType type)
{
    return makeAutoreleased<ChangeLayer>(nextScene, type);
}

bool ChangeLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    _studioLayer = StudioLayer::create(kLayoutFile);
    if (_studioLayer)
        addChild(_studioLayer);
    bobFood(_studioLayer);
    return true;
}

void ChangeLayer::bobFood(StudioLayer* artwork)
{
    if (!artwork)
        return;
    const std::array<std::string, 3> foods{"donut", "BBQ", "cupcake"};
    for (size_t i = 0; i < foods.size(); ++i) {
        Node* food = artwork->getNodeByName(foods[i] + "2");
        if (!food)
            continue;
        auto bob = [food] {
            // Up 10 and down 10 at 0.9 s each makes a 1.8 s cycle that ends where it began, so the
            // food does not drift.
            food->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(kFoodBobHalf, {0, kFoodBobHeight}), MoveBy::create(kFoodBobHalf, {0, -kFoodBobHeight}))));
        };
        // Started at once rather than after no delay, which would cost the first food a frame.
        if (i == 0)
            bob();
        else
            ActionHelper::delayFunc(kFoodBobDelay * static_cast<float>(i), food, bob);
    }
}

void ChangeLayer::onEnter()
{
    BaseStepLayer::onEnter();
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (_changeType == kPlain)
        ActionHelper::delayFunc(kPlainShowTime, this, [this] { handOver(); });
    else
        waitForAdvertisingBreak();
}

void ChangeLayer::waitForAdvertisingBreak()
{
    // Listening starts before the break does, so an end that comes at once is not missed.
    auto* adsEnd = EventListenerCustom::create(kAdsEndEvent, [this](EventCustom*) { handOver(); });
    // Bound to this layer, so the listener goes away with it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(adsEnd, this);
    // The callback is static and may outlive this layer, so it captures nothing and only sends an
    // event; whether a layer is still there to hear it does not matter.
    AdLoadingLayerBase::loadingDoneCallback = [] {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kAdsEndEvent);
    };
    // A full-screen advertisement already up has its own break, whose end is awaited instead.
    if (!AdsManager::isFullScreenShowing())
        AdLoadingLayerBase::startBreakOnRunningScene<Zq_adLoadingLayer>(_changeType == kCrossPromotionBreak,
                                                                       kAdBreakZOrder);
}

void ChangeLayer::handOver()
{
    if (_nextScene)
        _nextScene();
}
