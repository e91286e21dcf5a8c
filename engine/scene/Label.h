#pragma once
// A text node drawn with a TrueType font. The text is laid out at the screen's pixel scale (so it
// stays sharp) whenever the text or its form changes; its pixels are made again when next drawn.
// The node's colour and opacity multiply the text colour, as they do a sprite's pixels.

#include "core/Color.h"
#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Node.h"
#include "scene/TextLayout.h"

#include <string>

namespace stage {

class FontFace;
class Surface;

struct TTFConfig {
    std::string fontFilePath;  // an asset path or an absolute path
    float fontSize = 12;       // in points
    bool operator==(const TTFConfig&) const = default;
};

class Label : public Node {
public:
    // `dimensions`: 0 wide = one line per "\n", as wide as the longest; else words wrap at that
    // width. 0 high = as high as the lines; else the lines are placed in that height and clipped.
    // Null (and a log line) when the font cannot be loaded.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(0, 0), TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0);

    // UTF-8; "\n" breaks lines.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringNumLines() const { return _layout.lineCount; }

    // False (keeping the old font) when the new font cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _config; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _config.fontSize; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    float getWidth() const { return _dimensions.width; }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    float getHeight() const { return _dimensions.height; }

    void setAlignment(TextHAlignment hAlign) { setAlignment(hAlign, _vAlign); }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, _vAlign); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(_hAlign, vAlign); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // Straight colour; white by default.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // Baseline to baseline in points; 0 (the default) takes the font's.
    void setLineHeight(float height);
    float getLineHeight() const;
    // Points added between lines (negative draws them closer).
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return _lineSpacing; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    Label();  // use createWithTTF

private:
    bool initWithTTF(const TTFConfig& config, const std::string& text, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);
    // Lays the text out again and updates the content size.
    void relayout();

    std::string _text;
    TTFConfig _config;
    FontFace* _face = nullptr;  // shared, lives as long as the process
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    float _lineHeight = 0;
    float _lineSpacing = 0;

    float _pixelsPerPoint = 1;  // the screen's scale when laid out
    TextLayout _layout;
    RefPtr<Surface> _pixels;
    bool _pixelsStale = true;
};

}  // namespace stage
