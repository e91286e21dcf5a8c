/*
 * Forwards the switch to whichever platform services are current at the call.
 */
#include "EventMotionCotrol.h"

#include "PlatformServices.h"

void EventMotionCotrol::setMultTouch(bool enabled) { PlatformServices::current().setMultTouch(enabled); }
