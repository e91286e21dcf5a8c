/*
 * Creates the empty first layer through the engine's autoreleasing factory helper.
 */
#include "BootLayer.h"

BootLayer* BootLayer::create() { return stage::makeAutoreleased<BootLayer>(); }
