#pragma once
// The first scene's layer until the loading screen takes its place: launch shows it, and it
// shows nothing.

#include "scene/Layer.h"

class BootLayer : public stage::Layer {
public:
    static BootLayer* create();
};
