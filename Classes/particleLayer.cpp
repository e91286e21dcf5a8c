#include "particleLayer.h"

#include "core/Ref.h"

particleLayer* particleLayer::create() { return stage::makeAutoreleased<particleLayer>(); }

bool particleLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    _studioLayer = StudioLayer::create(kLayoutFile);
    if (!_studioLayer)
        return false;
    addChild(_studioLayer);
    _studioLayer->playNodeSound(kCheerNode);
    return true;
}
