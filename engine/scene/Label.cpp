/*
 * Turns a string and a font into one textured quad. Setters that affect the text's shape store
 * their value and call relayout, which lays the glyphs out in device pixels and sets the content
 * size in points. Pixels are made later, in draw, and only when marked stale, so several changes
 * between two frames cost one rasterization. The FontFace is shared with other labels, so its
 * current size cannot be relied on between calls.
 */
#include "scene/Label.h"

#include "io/FileUtils.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/FontFace.h"
#include "scene/TextRaster.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Asset paths first; anything not found there is tried as the path it is.
FontFace* loadFace(const std::string& fontFile)
{
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(fontFile);
    return FontFace::get(fullPath.empty() ? fontFile : fullPath);
}

// Rounds to whole pixels: 100.4 points at scale 2 is 200.8, hence 201. Zero and negative lengths
// both become 0.
int toPixels(float points, float pixelsPerPoint) { return points > 0 ? static_cast<int>(std::lround(points * pixelsPerPoint)) : 0; }

}  // namespace

Label::Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign)
{
    auto* label = new Label();
    if (!label->initWithTTF({fontFile, fontSize}, text, dimensions, hAlign, vAlign)) {
        // The new label still holds its initial reference, so this release frees it.
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign, float maxLineWidth)
{
    return createWithTTF(text, config.fontFilePath, config.fontSize, Size(maxLineWidth, 0), hAlign, TextVAlignment::TOP);
}

bool Label::initWithTTF(const TTFConfig& config, const std::string& text, const Size& dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (!Node::init())
        return false;
    // The face must be in place before relayout, which dereferences it without a check.
    _face = loadFace(config.fontFilePath);
    if (!_face)
        return false;
    _config = config;
    _text = text;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

void Label::setString(const std::string& text)
{
    if (text == _text)
        return;
    _text = text;
    relayout();
}

bool Label::setTTFConfig(const TTFConfig& config)
{
    if (config == _config)
        return true;
    // Loaded into a local first, so a font that cannot be loaded leaves the label with its old
    // face, config and layout.
    FontFace* face = loadFace(config.fontFilePath);
    if (!face)
        return false;
    _face = face;
    _config = config;
    relayout();
    return true;
}

void Label::setSystemFontSize(float fontSize)
{
    if (fontSize == _config.fontSize)
        return;
    _config.fontSize = fontSize;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    if (Size(width, height) == _dimensions)
        return;
    _dimensions = {width, height};
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign)
{
    if (hAlign == _hAlign && vAlign == _vAlign)
        return;
    _hAlign = hAlign;
    _vAlign = vAlign;
    relayout();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == _textColor)
        return;
    _textColor = color;
    // Colour does not move glyphs, so the layout stays and only the pixels are made again.
    _pixelsStale = true;
}

void Label::setLineHeight(float height)
{
    if (height == _lineHeight)
        return;
    _lineHeight = height;
    relayout();
}

float Label::getLineHeight() const
{
    if (_lineHeight > 0)
        return _lineHeight;
    // Another label may have left the shared face at a different size, so this label's own is set
    // again before reading metrics.
    _face->setPixelSize(_layout.pixelSize);
    // From 1/64 pixel to pixels to points: a height of 2560 is 40 pixels, or 20 points at scale 2.
    return static_cast<float>(_face->lineMetrics().height) / 64.0f / _pixelsPerPoint;
}

void Label::setLineSpacing(float spacing)
{
    if (spacing == _lineSpacing)
        return;
    _lineSpacing = spacing;
    relayout();
}

void Label::relayout()
{
    // The scale is kept in a member because getLineHeight must convert back with the figure this
    // layout used. It does not go below 1, so a view shown smaller than its design still gets text
    // at one pixel per point.
    _pixelsPerPoint = std::max(1.0f, Director::getInstance()->getContentScaleFactor());
    TextLayoutParams params;
    params.pixelSize = _config.fontSize * _pixelsPerPoint;
    params.boxWidth = toPixels(_dimensions.width, _pixelsPerPoint);
    params.boxHeight = toPixels(_dimensions.height, _pixelsPerPoint);
    params.hAlign = _hAlign;
    params.vAlign = _vAlign;
    params.lineHeight = _lineHeight * _pixelsPerPoint;
    params.lineSpacing = _lineSpacing * _pixelsPerPoint;
    _layout = layoutText(*_face, decodeUtf8(_text), params);

    // A side given in the dimensions keeps its exact value; the others are the text's extent.
    const Size extent(static_cast<float>(_layout.width) / _pixelsPerPoint, static_cast<float>(_layout.height) / _pixelsPerPoint);
    // With dimensions (200, 0) at scale 2 and a layout of 400 by 90 pixels, the content size is
    // 200 by 45 points.
    setContentSize({_dimensions.width > 0 ? _dimensions.width : extent.width,
                    _dimensions.height > 0 ? _dimensions.height : extent.height});
    _pixelsStale = true;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (_pixelsStale) {
        // Text without glyphs, such as an empty string, gets no surface, and draw then returns
        // early.
        _pixels = _layout.glyphs.empty() ? nullptr : rasterizeText(*_face, _layout, _textColor, _pixels);
        _pixelsStale = false;
    }
    if (!_pixels)
        return;
    QuadCommand quad;
    quad.texture = _pixels;
    quad.sourceRect = {0, 0, static_cast<float>(_pixels->width()), static_cast<float>(_pixels->height())};
    // The source rectangle is in pixels but the size is in points, so the denser texture is scaled
    // to the label's design size.
    quad.size = _contentSize;
    quad.transform = transform;
    // The text colour is already in the pixels; the node's displayed colour and opacity are
    // applied with the quad, so changing them needs no new raster.
    quad.color = _displayedColor;
    quad.opacity = _displayedOpacity;
    renderer.drawQuad(quad);
}

}  // namespace stage
