#pragma once
// A check box: a background (another while pressed), a cross shown while selected, and disabled
// versions of both (the normal ones tinted grey when missing).
//
// A release inside, in this order: the touch callback hears ENDED, the selected state flips, then
// the check box's own callback hears SELECTED or UNSELECTED. setSelected calls no callback.

#include "ui/Widget.h"

#include <array>
#include <functional>
#include <string>

namespace stage {
class Sprite;
}

namespace stage::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // An empty or missing name leaves that picture as it was.
    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    // An empty callback removes the old one.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    Sprite* getRendererBackground() const { return sprite(BACKGROUND); }
    Sprite* getRendererBackgroundSelected() const { return sprite(BACKGROUND_SELECTED); }
    Sprite* getRendererFrontCross() const { return sprite(CROSS); }
    Sprite* getRendererBackgroundDisabled() const { return sprite(BACKGROUND_DISABLED); }
    Sprite* getRendererFrontCrossDisabled() const { return sprite(CROSS_DISABLED); }
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    CheckBox() = default;  // use create()

protected:
    void releaseUpEvent() override;
    void onPressStateChangedToNormal() override { showLook(); }
    void onPressStateChangedToPressed() override { showLook(); }
    void onPressStateChangedToDisabled() override { showLook(); }
    void onSizeChanged() override;

private:
    enum Part { BACKGROUND, BACKGROUND_SELECTED, CROSS, BACKGROUND_DISABLED, CROSS_DISABLED, PART_COUNT };
    struct Picture {
        Sprite* sprite = nullptr;  // a child of the check box
        bool loaded = false;
    };
    Sprite* sprite(Part part) const { return _pictures[part].sprite; }
    void load(Part part, const std::string& name, TextureResType type);
    void showLook();

    std::array<Picture, PART_COUNT> _pictures;
    bool _selected = false;
    EventCallback _eventCallback;
};

}  // namespace stage::ui
