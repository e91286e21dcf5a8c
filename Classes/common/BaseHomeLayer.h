#pragma once
// The framework's title screen: play opens the scene class named in _nextSceneClass, "btn_more"
// shows the more-games page, "btn_privacy" the privacy page, and the back key asks whether to
// leave the game (yes ends the application half a second later, with every input off).
// The corner buttons belong to the title's own entrance, so none slides in through the base.

#include "BaseStepLayer.h"

#include <string>

namespace stage::ui {
class Widget;
}

class BaseHomeLayer : public BaseStepLayer {
public:
    inline static const std::string exitQuestion = "Are you sure you want to exit this game?";
    static constexpr float kExitDelay = 0.5f;

    bool init() override;
    void touchEnd(stage::ui::Widget* widget) override;
    // The exit question; always handles the key.
    bool onBack() override;
    // Opens the next scene at once; a game's title puts its transition screen in between.
    virtual void playClick();

    // A new scene holding the layer registered under `className`, turned in like a page; nothing
    // when the name creates no scene layer.
    static void showSceneByName(const std::string& className);

protected:
    std::string _nextSceneClass;
    // Empty: the privacy page the platform is set up with.
    std::string _privacyUrl;

private:
    // On yes: nothing reacts any more and the application ends a moment later.
    void onExitAnswered(int result);
};
