#pragma once
// The holder of one UI-editor layout: it loads the tree and its timeline, finds nodes by name,
// plays the timeline's animations, and turns the layout's button presses into a squash, a click
// sound and one call of touchEndCallback(widget) per release.
//
// Buttons live only between the end of the layer's entering transition and the start of its
// leaving transition (isChange is false then); every event outside that window is ignored.

#include "DynObject.h"

#include "core/Math.h"
#include "core/RefPtr.h"
#include "layout/ActionTimeline.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

#include <functional>
#include <string>

namespace stage {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace stage

// 1: buttons and check boxes squash-bounce when pressed; any other value: no press animation.
using CLICK_BUTTON_ACTION = int;

class StudioLayer : public stage::Layer, public DynObject {
    DYN_DECLARE_CLASS(StudioLayer)

public:
    static constexpr CLICK_BUTTON_ACTION kSquashOnPress = 1;
    // The tag of the press squash-bounce.
    static constexpr int kClickActionTag = 521;
    // Played on the release of a button that has no sound of its own.
    inline static const std::string generalBtnSound = "sound/general/button_general.mp3";

    // A layer holding the layout, re-laid out to the visible size. A layout that cannot be read
    // leaves the layer empty (no root, no timeline); null only when the layer itself fails.
    static StudioLayer* create(const std::string& file = "");
    // The same, then the layout loaded again as authored: the layer takes the root's size and
    // nothing is re-laid out.
    static StudioLayer* createNoLayout(const std::string& file);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    virtual bool getIsChange() const { return isChange; }
    virtual void setIsChange(bool flag) { isChange = flag; }
    virtual CLICK_BUTTON_ACTION getClickAction() const { return clickActionMode; }
    virtual void setClickAction(CLICK_BUTTON_ACTION mode) { clickActionMode = mode; }
    // The handler of every widget of the layout.
    virtual void touchBtn(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    // Replaces the loaded layout; false when the file cannot be read (the layer is left empty).
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFileNoLayout(const std::string& file);
    // Called on every release, before the click sound; for subclasses.
    virtual void clickBtn(stage::ui::Widget* widget) {}

    // Depth first from the root, the root included; null if none (or no layout).
    stage::Node* getNodeByName(const std::string& name) const;
    // The world position of the named node's anchor point; (0, 0) if absent.
    stage::Vec2 getPosinWord(const std::string& name) const;
    // Plays a timeline animation. A non-empty callback runs once, when this play reaches its last
    // frame (it may start another playAction); an empty one keeps an earlier callback waiting.
    void playAction(const std::string& name, const std::function<void()>& callback = nullptr, bool loop = false);
    // The sound of the named node (the component "Audio" of its child "Audio"); the effect id,
    // or -1 when any part is missing.
    int playNodeSound(const std::string& name);

    // Replaces the picture of the named sprite, image view or button. A path names a file when
    // one exists, a sprite frame of the frame cache otherwise; a sprite gives its frame. Buttons
    // load their normal and pressed pictures from the file of the picture's texture.
    void changeNode(const std::string& name, stage::Texture2D* texture);
    void changeNode(const std::string& name, stage::SpriteFrame* frame);
    void changeNode(const std::string& name, stage::Sprite* sprite);
    void changeNode(const std::string& name, const std::string& picture);

    // The press squash-bounce on `node` when the mode is kSquashOnPress.
    void clickAction(stage::Node* node);

    stage::ActionTimeline* getAction() const { return timeline; }
    stage::Node* getRootNode() const { return rootNode; }
    const std::string& getLayoutFile() const { return layoutFile; }

    // Run once when the animation started by playAction reaches its last frame.
    std::function<void()> actionEndCallback;
    // Called with the widget at the end of every release (BaseStepLayer routes it to touchEnd).
    std::function<void(stage::ui::Widget*)> touchEndCallback;

    explicit StudioLayer(std::string file) : layoutFile(std::move(file)) {}  // use create()

protected:
    // Gives every widget of the tree the touchBtn handler.
    void registLisnter(stage::Node* root);
    // Takes it away again.
    void removeLesner(stage::Node* root);

    bool isChange = true;
    CLICK_BUTTON_ACTION clickActionMode = kSquashOnPress;
    stage::RefPtr<stage::Node> rootNode;
    stage::RefPtr<stage::ActionTimeline> timeline;
    std::string layoutFile;

private:
    // Replaces the layout; `fitToScreen` sizes the root to the visible area and re-lays it out,
    // otherwise the layer takes the root's size.
    bool loadLayout(const std::string& file, bool fitToScreen);
    // What a release does after clickBtn: the button's sound, then touchEndCallback.
    void releaseBtn(stage::ui::Widget* widget);
};
