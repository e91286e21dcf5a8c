/*
 * Keeps three picture sprites as children and shows exactly one at a time, chosen from the current
 * look and from which pictures have loaded. Picture loads and press-state hooks meet in showLook,
 * which sets visibility and tint and then refits everything through onSizeChanged. The title
 * setters store their value and call updateTitle, which makes the label on first need. init has to
 * run first, because the other methods use the sprites without a null check.
 */
#include "ui/Button.h"

#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/Text.h"
#include "ui/WidgetPicture.h"

namespace stage::ui {

namespace {
constexpr int kPictureZ = -2;  // under the title and under children the game adds
constexpr int kTitleZ = -1;
}  // namespace

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type)
{
    Button* button = create();
    if (button)
        button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init()
{
    if (!Widget::init())
        return false;
    // All three sprites exist from here on, with or without a picture; later loads only change
    // what a sprite shows.
    for (Sprite** sprite : {&_normal, &_pressed, &_disabled}) {
        *sprite = Sprite::create();
        addChild(*sprite, kPictureZ);
    }
    _ignoreSize = true;
    setTouchEnabled(true);
    showLook(Look::NORMAL);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type)
{
    loadInto(_normal, _normalLoaded, name, type);
    // Of the three loaders only this one reports a size change, because getVirtualRendererSize
    // never reads the pressed or disabled picture.
    rendererSizeChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) { loadInto(_pressed, _pressedLoaded, name, type); }

void Button::loadTextureDisabled(const std::string& name, TextureResType type)
{
    loadInto(_disabled, _disabledLoaded, name, type);
}

void Button::loadInto(Sprite* sprite, bool& loaded, const std::string& name, TextureResType type)
{
    // A failed load leaves the flag alone, so a picture loaded earlier still counts as loaded.
    if (!loadPicture(*sprite, name, type))
        return;
    loaded = true;
    showLook(_look);  // a new pressed or disabled picture may change what shows now
}

void Button::setZoomScale(float scale)
{
    _zoomScale = scale;
    // Refitting at once lets a button that is held right now take the new zoom.
    onSizeChanged();
}

void Button::onPressStateChangedToNormal() { showLook(Look::NORMAL); }
void Button::onPressStateChangedToPressed() { showLook(Look::PRESSED); }
void Button::onPressStateChangedToDisabled() { showLook(Look::DISABLED); }

void Button::showLook(Look look)
{
    _look = look;
    const bool showPressed = look == Look::PRESSED && _pressedLoaded;
    const bool showDisabled = look == Look::DISABLED && _disabledLoaded;
    _pressed->setVisible(showPressed);
    _disabled->setVisible(showDisabled);
    _normal->setVisible(!showPressed && !showDisabled);
    // The tint is set on each call, so the grey goes away when the look changes or a disabled
    // picture is loaded later.
    _normal->setColor(look == Look::DISABLED && !showDisabled ? Color3B::GRAY : Color3B::WHITE);
    onSizeChanged();
}

Node* Button::getVirtualRenderer()
{
    if (_pressed->isVisible())
        return _pressed;
    if (_disabled->isVisible())
        return _disabled;
    return _normal;
}

Size Button::getVirtualRendererSize() const
{
    // Without a normal picture the title gives the size, and with neither the size is zero.
    if (_normalLoaded)
        return _normal->getContentSize();
    return _title ? _title->getContentSize() : Size{};
}

void Button::onSizeChanged()
{
    const bool stretch = !_ignoreSize;
    // With the default zoom scale of 0.1, a held button without a pressed picture gets factor 1 +
    // 0.1 = 1.1; otherwise the factor is 1.
    const bool zoomed = _look == Look::PRESSED && !_pressedLoaded;
    fitRenderer(*_normal, _contentSize, stretch, zoomed ? 1 + _zoomScale : 1);
    fitRenderer(*_pressed, _contentSize, stretch);
    fitRenderer(*_disabled, _contentSize, stretch);
    if (_title)
        fitRenderer(*_title, _contentSize, false);
}

// --- title ---------------------------------------------------------------------------------------

void Button::setTitleText(const std::string& text)
{
    _titleText = text;
    updateTitle();
}

void Button::setTitleFontName(const std::string& fontFile)
{
    _titleFontName = fontFile;
    updateTitle();
}

void Button::setTitleFontSize(float size)
{
    _titleFontSize = size;
    updateTitle();
}

void Button::setTitleColor(const Color3B& color)
{
    _titleColor = color;
    updateTitle();
}

void Button::updateTitle()
{
    const std::string& font = _titleFontName.empty() ? Text::getDefaultFontName() : _titleFontName;
    // Only a missing label stops here. Once it exists, an empty text goes on to setString and
    // clears the old title.
    if (!_title && (_titleText.empty() || font.empty()))
        return;
    if (!_title) {
        _title = Label::createWithTTF(_titleText, font, _titleFontSize);
        // _title stays null after a failure, so the next title setter tries again.
        if (!_title)
            return;
        addChild(_title, kTitleZ);
    }
    _title->setTTFConfig({font, _titleFontSize});
    _title->setString(_titleText);
    _title->setColor(_titleColor);
    // The title's size is the button's size while no normal picture is loaded.
    rendererSizeChanged();
}

}  // namespace stage::ui
