#pragma once
// A picture widget. Its content size is the picture's unless adaptation is switched off
// (ignoreContentAdaptWithSize(false)), in which case the picture is stretched to the content size.

#include "ui/Widget.h"

#include <string>

namespace stage {
class Sprite;
class SpriteFrame;
}  // namespace stage

namespace stage::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // A missing picture leaves the old one.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // Shows the frame directly (a frame made in memory, or one of another sheet); null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    // The file or frame name of the picture shown.
    const std::string& getResourceName() const;

    Sprite* getRenderer() const { return _renderer; }
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    ImageView() = default;  // use create()

protected:
    void onSizeChanged() override;

private:
    Sprite* _renderer = nullptr;  // a child of the image view
};

}  // namespace stage::ui
