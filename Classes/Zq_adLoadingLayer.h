#pragma once
// The game's advertising break overlay: the loading artwork, its food bobbing, over the running
// scene while the advertisement shows. A break gives up after 3 whole seconds without an
// advertisement and ends as soon as one has failed or closed.

#include "AdLoadingLayerBase.h"

class StudioLayer;

class Zq_adLoadingLayer : public AdLoadingLayerBase {
public:
    static constexpr const char* kLayoutFile = "loading_android/LoadingScene.csb";
    // Above everything a scene shows.
    static constexpr int kZOrder = 9999;

    static Zq_adLoadingLayer* create();
    bool init() override;

    StudioLayer* getStudioLayer() const { return _studioLayer; }

private:
    void coverScreenWithBackground();

    StudioLayer* _studioLayer = nullptr;  // a child
};
