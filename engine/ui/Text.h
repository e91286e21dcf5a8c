#pragma once
// A text widget drawn with a TrueType font (a stage::Label). Without a font name it uses the
// default font; without any font it keeps its settings and shows nothing until one is given.
// Its content size is the text's, or the text area's when one is set; with adaptation switched off
// (ignoreContentAdaptWithSize(false)) the text is laid out in the content size instead.

#include "core/Color.h"
#include "scene/TextLayout.h"
#include "ui/Widget.h"

#include <string>

namespace stage {
class Label;
}

namespace stage::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;

    // The font of texts and button titles that name none (set once by the application).
    static void setDefaultFontName(const std::string& fontFile);
    static const std::string& getDefaultFontName();

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // A font that cannot be loaded keeps the old one.
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // The label's dimensions: 0 wide = one line per "\n"; otherwise words wrap at that width.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _textArea; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _hAlign; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _vAlign; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // Null while no font could be loaded.
    Label* getLabel() const { return _label; }
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    Text() = default;  // use create()

protected:
    void onSizeChanged() override;
    // Makes or updates the label from the settings. False when the font cannot be loaded.
    bool updateLabel();

private:
    Size layoutArea() const { return _ignoreSize ? _textArea : _contentSize; }

    Label* _label = nullptr;  // a child, made once a font loads
    std::string _text, _fontName;
    float _fontSize = 10;
    Size _textArea;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
};

}  // namespace stage::ui
