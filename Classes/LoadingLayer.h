#pragma once
// The first scene of every run: the tent unfolds, the party food pops up piece by piece with its
// top pieces bobbing, the logo fades in. Eight seconds after it is built it turns the page to the
// home screen and installs the handlers every later scene relies on: "btn_more" opens the
// more-games page, "btn_home" and the back key ask whether to start over.

#include "common/BaseStepLayer.h"

#include <string>

class LoadingLayer : public BaseStepLayer {
public:
    inline static const std::string layoutFile = "loading_android/LoadingScene.csb";
    inline static const std::string pieceSound = "sound/general/loading_3.mp3";
    static constexpr float kHandOverAt = 8.0f;

    static LoadingLayer* create();

    bool init() override;

    // The process-wide handlers of "btn_more", "btn_home" and the back key.
    static void installCommonHandlers();

private:
    void unfoldTent();
    // From the tent's landing: the logo fades in and the foods start 1.2 s apart.
    void startFoodShow();
    void popUpFood(const std::string& food);
    void handOver();

    stage::Node* _tent = nullptr;  // in the layout
};
