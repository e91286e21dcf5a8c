#pragma once
// A push button: a normal, a pressed and a disabled picture, and an optional title.
//
// While held it shows the pressed picture; without one, the normal picture grows by the zoom scale
// (10 % by default). When not bright it shows the disabled picture; without one, the normal picture
// tinted grey. The content size is the normal picture's unless adaptation is switched off
// (ignoreContentAdaptWithSize(false)), in which case every picture is stretched to the content size.

#include "ui/Widget.h"

#include <string>

namespace stage {
class Label;
class Sprite;
}  // namespace stage

namespace stage::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // Any picture may be replaced at any time. An empty or missing name leaves that picture as it was.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // The share the normal picture grows by while held, when there is no pressed picture.
    void setZoomScale(float scale);
    float getZoomScale() const { return _zoomScale; }

    // The title is drawn with the given TrueType font, or Text's default font.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return _titleText; }
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    // Null until a title with a loadable font is set.
    Label* getTitleRenderer() const { return _title; }

    Sprite* getRendererNormal() const { return _normal; }
    Sprite* getRendererClicked() const { return _pressed; }
    Sprite* getRendererDisabled() const { return _disabled; }
    // The picture shown now.
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    Button() = default;  // use create()

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    enum class Look { NORMAL, PRESSED, DISABLED };
    void loadInto(Sprite* sprite, bool& loaded, const std::string& name, TextureResType type);
    void showLook(Look look);
    void updateTitle();

    Sprite* _normal = nullptr;  // children of the button
    Sprite* _pressed = nullptr;
    Sprite* _disabled = nullptr;
    bool _normalLoaded = false, _pressedLoaded = false, _disabledLoaded = false;
    Look _look = Look::NORMAL;
    float _zoomScale = 0.1f;

    Label* _title = nullptr;  // a child, made when first needed
    std::string _titleText, _titleFontName;
    float _titleFontSize = 14;
    Color3B _titleColor = Color3B::WHITE;
};

}  // namespace stage::ui
