/*
 * Stores the text settings and passes them to a child label that is made only once a font is
 * available. The setters save their value and call updateLabel, which creates the label or brings
 * it up to date, so settings made before there is a font are not lost. Resizing takes the other
 * path, onSizeChanged, which lays the label out again and fits it to the widget.
 */
#include "ui/Text.h"

#include "scene/Label.h"
#include "ui/WidgetPicture.h"

#include <utility>

namespace stage::ui {

namespace {
constexpr int kLabelZ = -1;  // under children the game adds

// Built on first use, so it can be called during static initialization. Changing the name does not
// refresh existing texts; those without a font name pick it up at their next update.
std::string& defaultFontName()
{
    static std::string name;
    return name;
}
}  // namespace

Text* Text::create() { return makeAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize)
{
    Text* widget = create();
    if (!widget)
        return nullptr;
    widget->_text = text;
    widget->_fontName = fontFile;
    widget->_fontSize = fontSize;
    // The fields are set directly so that the label is built once. The result is ignored: a font
    // that fails to load still yields a widget, without a label.
    widget->updateLabel();
    return widget;
}

bool Text::init()
{
    if (!Widget::init())
        return false;
    // Makes layoutArea use the text area instead of the content size.
    _ignoreSize = true;
    return true;
}

void Text::setDefaultFontName(const std::string& fontFile) { defaultFontName() = fontFile; }
const std::string& Text::getDefaultFontName() { return defaultFontName(); }

void Text::setString(const std::string& text)
{
    _text = text;
    updateLabel();
}

void Text::setFontName(const std::string& fontFile)
{
    std::string old = std::exchange(_fontName, fontFile);
    if (!updateLabel())
        _fontName = std::move(old);
}

void Text::setFontSize(float size)
{
    _fontSize = size;
    updateLabel();
}

void Text::setTextAreaSize(const Size& size)
{
    _textArea = size;
    updateLabel();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _hAlign = alignment;
    updateLabel();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _vAlign = alignment;
    updateLabel();
}

void Text::setTextColor(const Color4B& color)
{
    _textColor = color;
    updateLabel();
}

bool Text::updateLabel()
{
    const std::string& font = _fontName.empty() ? getDefaultFontName() : _fontName;
    // Having no font is not a failure, so setFontName keeps an empty name here.
    if (font.empty())
        return true;
    const Size area = layoutArea();
    if (!_label) {
        _label = Label::createWithTTF(_text, font, _fontSize, area, _hAlign, _vAlign);
        if (!_label)
            return false;
        addChild(_label, kLabelZ);
    } else {
        // The font comes first because it is the step that can fail; on failure the label's string
        // and layout are left alone.
        if (!_label->setTTFConfig({font, _fontSize}))
            return false;
        _label->setString(_text);
        _label->setDimensions(area.width, area.height);
        _label->setAlignment(_hAlign, _vAlign);
    }
    _label->setTextColor(_textColor);
    // Comes after the font, string and dimensions, which decide the label's size.
    rendererSizeChanged();
    return true;
}

Node* Text::getVirtualRenderer() { return _label ? static_cast<Node*>(_label) : this; }

Size Text::getVirtualRendererSize() const { return _label ? _label->getContentSize() : Size{}; }

void Text::onSizeChanged()
{
    if (!_label)
        return;
    const Size area = layoutArea();
    // With adaptation off the area is the content size, so a resize wraps the words anew; with it
    // on, the area does not depend on the resize.
    if (!(_label->getDimensions() == area))
        _label->setDimensions(area.width, area.height);
    fitRenderer(*_label, _contentSize, false);
}

}  // namespace stage::ui
