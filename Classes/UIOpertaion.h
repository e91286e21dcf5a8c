#pragma once
// The ways of leaving a step that every step scene shares: "next" of a finished step back to the
// step chooser (with the progression updated), and the start-over question of "btn_home" and the
// back key, whose yes goes back to the home screen (the progression is kept). Both go through
// the transition screen.

#include <string>

namespace stage {
class Layer;
}
namespace stage::ui {
class Widget;
}

class UIOpertaion {
public:
    inline static const std::string startOverQuestion = "Do you want to start over with a new game?";
    static constexpr float kPageTurnTime = 1.8f;

    // The "next" of a finished step: unlocks the pending step when it is the current one, makes
    // the step after the current one pending, then a plain transition screen and a new chooser.
    static void gotoChooseLayer();

    // Shows the start-over question on the running scene; always true (the back key is handled),
    // so it serves as BaseStepLayer::keyBack.
    static bool askStartOver();
    // The process-wide "btn_home" handler: the start-over question.
    static void clickHome(stage::ui::Widget* widget);

    // Turns the page forward to a new scene holding `layer`; nothing without a layer.
    static void turnPageTo(stage::Layer* layer);

    UIOpertaion() = delete;

private:
    // The yes of the start-over question: a transition screen with an interstitial break, then a
    // new home screen.
    static void startOver();
    // Back to a single scene on the stack, then the page turn to `layer`.
    static void replaceAllScenesWith(stage::Layer* layer);
};
