/*
 * Builds the overlay from its layout, then plays the cheer, which needs the layout loaded first.
 */
#include "particleLayer.h"

#include "core/Ref.h"

particleLayer* particleLayer::create() { return stage::makeAutoreleased<particleLayer>(); }

bool particleLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    if (!loadStudioLayer(kLayoutFile))
        return false;
    _studioLayer->playNodeSound(kCheerNode);
    return true;
}
