/*
 * Builds the artwork shown during an advertising break and enlarges its background to suit the
 * screen. init sets the time limits, loads the layout and starts the bobbing, then scales the
 * background, which it finds by name in the loaded layout.
 */
#include "Zq_adLoadingLayer.h"

#include "ChangeLayer.h"
#include "StudioLayer.h"

#include "core/Ref.h"
#include "scene/Director.h"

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
    // The food bobs as on the transition screen, whose artwork this is.
    ChangeLayer::bobFood(_studioLayer);
    coverScreenWithBackground();
    return true;
}

void Zq_adLoadingLayer::coverScreenWithBackground()
{
    stage::Node* bg = _studioLayer ? _studioLayer->getNodeByName("bg") : nullptr;
    if (!bg)
        return;
    const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
    const stage::Size size = bg->getContentSize();
    // The test above zero keeps an empty size out of the division. A height of 640 on a visible
    // height of 960 gives a scale of 1.5.
    if (size.height > 0 && size.height < visible.height)
        bg->setScale(visible.height / size.height);
    if (size.width > 0 && size.width < visible.width)
        bg->setScale(visible.width / size.width);
}
