#pragma once
// The base of every scene layer. A derived scene calls BaseStepLayer::init() first, then builds
// its StudioLayer into _studioLayer (loadStudioLayer does it all); it reacts to its buttons in
// touchEnd(widget). Without code of its own it gets:
// - "bg" covering the screen, with the HD overlay "bg_h" on frames of 2048 pixels or more;
// - the common buttons hidden on entry and sliding in, 0.15 s apart, once the scene has appeared;
// - "btn_next_light" spinning and "btn_next" pulsing;
// - releases routed to a process-wide handler of the widget's name (clickBtns) or to touchEnd;
// - the back key routed to onBack(), by default the process-wide keyBack;
// - the looping effect in _loopSoundId stopped when the layer is destroyed.
// Scenes overriding onEnter or onEnterTransitionDidFinish call the base versions.

#include "DynObject.h"
#include "StudioLayer.h"
#include "systemfunction/QvSystemFunction.h"

#include "scene/Layer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace stage::ui {
class Widget;
}

class BaseStepLayer : public stage::Layer, public DynObject {
public:
    using BtnClick = std::function<void(stage::ui::Widget*)>;

    // Handlers by widget name that replace touchEnd in every scene. Null until the first
    // insertBtnClick; never freed.
    inline static std::map<std::string, BtnClick>* clickBtns = nullptr;
    // The default back-key behaviour of every scene; returns whether it handled the key.
    inline static std::function<bool()> keyBack;

    // Stores a non-empty handler under `name`, replacing an older one.
    static void insertBtnClick(const std::string& name, const BtnClick& handler);

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    ~BaseStepLayer() override;

    // The release of a widget of the layout; nothing by default.
    virtual void touchEnd(stage::ui::Widget* widget) {}
    // The back key: keyBack's answer, or false (passed on) when it is not set.
    virtual bool onBack();
    // Stops and hides the finger prompt.
    virtual void stopPrompt();

    // On frames whose larger side is at least 2048 pixels, lays the picture of the sprite's
    // texture file with `suffix` before its extension (bg.png -> bg_h.png) over the named sprite
    // at half scale, when that file exists.
    void changeHDPic(const std::string& name, const std::string& suffix);

protected:
    // Hand-over to the scene's own touchEnd, unless a process-wide handler claims the name.
    void dispatchRelease(stage::ui::Widget* widget);
    // A node of the scene's layout; null without a layout.
    stage::Node* findLayoutNode(const std::string& name) const;
    // Reads the scene's layout from `file` into _studioLayer and adds it; its node "finger", when
    // it has one, becomes the finger prompt instead of the default hand. False when the file
    // gives no layout.
    bool loadStudioLayer(const std::string& file);

    StudioLayer* _studioLayer = nullptr;  // a child
    stage::Node* _finger = nullptr;       // in the tree
    QvSystemFunction _systemFunction;
    int _loopSoundId = -1;
    std::vector<std::string> _commonButtons{"btn_home", "btn_more"};

private:
    void coverScreenWithBackground();
    void slideInCommonButtons();
    void animateNextButtons();

    bool _backKeyRegistered = false;
};
