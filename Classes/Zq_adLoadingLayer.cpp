#include "Zq_adLoadingLayer.h"

#include "ActionHelper.h"
#include "StudioLayer.h"

#include "core/Ref.h"
#include "scene/Director.h"
#include "time/CompositeActions.h"
#include "time/MoveActions.h"

#include <array>
#include <string>

Zq_adLoadingLayer* Zq_adLoadingLayer::create() { return stage::makeAutoreleased<Zq_adLoadingLayer>(); }

bool Zq_adLoadingLayer::init()
{
    if (!AdLoadingLayerBase::init())
        return false;
    setLoadingMaxTime(3.0f);
    setLoadingMinTime(0);

    _studioLayer = StudioLayer::create(kLayoutFile);
    if (_studioLayer)
        addChild(_studioLayer);
    bobFood();
    coverScreenWithBackground();
    return true;
}

void Zq_adLoadingLayer::bobFood()
{
    if (!_studioLayer)
        return;
    const std::array<std::string, 3> foods{"donut", "BBQ", "cupcake"};
    for (size_t i = 0; i < foods.size(); ++i) {
        stage::Node* food = _studioLayer->getNodeByName(foods[i] + "2");
        if (!food)
            continue;
        auto bob = [food] {
            food->runAction(stage::RepeatForever::create(stage::Sequence::create(
                stage::MoveBy::create(0.9f, {0, 10}), stage::MoveBy::create(0.9f, {0, -10}))));
        };
        // A delayed call waits for the next frame even without delay: the first food starts now.
        if (i == 0)
            bob();
        else
            ActionHelper::delayFunc(0.4f * static_cast<float>(i), food, bob);
    }
}

void Zq_adLoadingLayer::coverScreenWithBackground()
{
    stage::Node* bg = _studioLayer ? _studioLayer->getNodeByName("bg") : nullptr;
    if (!bg)
        return;
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const stage::Size size = bg->getContentSize();
    if (size.height > 0 && size.height < visible.height)
        bg->setScale(visible.height / size.height);
    if (size.width > 0 && size.width < visible.width)
        bg->setScale(visible.width / size.width);
}
