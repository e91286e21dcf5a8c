/*
 * Keeps one mapping between frame pixels and design points and sends touches through it. A new
 * frame size, design size or policy ends in updateScale(), which derives the scales and viewport
 * origin that the visible-area getters and both conversions read. Pointer events go through
 * pixelsToDesign() before they reach the touch input, which the view owns.
 */
#include "app/View.h"

#include "input/TouchInput.h"

#include <algorithm>

namespace stage {

View* View::create(const std::string& name, Size framePixels)
{
    auto* view = new View(name, framePixels);
    // Autoreleased, so a caller that wants to keep the view has to retain it.
    view->autorelease();
    return view;
}

View::View(const std::string& name, Size framePixels)
    : _name(name), _frameSize(framePixels), _designSize(framePixels), _touchInput(new TouchInput())
{
    updateScale();
}

View::~View() { delete _touchInput; }

void View::setFrameSize(Size framePixels)
{
    _frameSize = framePixels;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    _designSize = {width, height};
    _policy = policy;
    updateScale();
}

void View::updateScale()
{
    // An empty size would lead to divisions by zero below, so the mapping falls back to scale 1
    // with no offset.
    if (_frameSize.empty() || _designSize.empty()) {
        _scaleX = _scaleY = 1;
        _viewportOrigin = {};
        return;
    }
    // For a 1920x1080 frame and a 960x640 design, fitX is 2 and fitY 1.6875. NO_BORDER takes 2 and
    // gets origin y (1080 - 1280) / 2 = -100; SHOW_ALL takes 1.6875 and gets origin x (1920 -
    // 1620) / 2 = 150.
    const float fitX = _frameSize.width / _designSize.width;
    const float fitY = _frameSize.height / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::EXACT_FIT:
        _scaleX = fitX;
        _scaleY = fitY;
        break;
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(fitX, fitY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(fitX, fitY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY = fitY;
        // Overwrites the stored design width, so the design area fills the frame on both axes and
        // the origin comes out as zero.
        _designSize.width = _frameSize.width / fitY;
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleX = _scaleY = fitX;
        _designSize.height = _frameSize.height / fitX;
        break;
    }
    // The design area is centred in the frame: cropped on the long side (NO_BORDER) or with bars
    // around it (SHOW_ALL).
    _viewportOrigin = {(_frameSize.width - _designSize.width * _scaleX) * 0.5f,
                       (_frameSize.height - _designSize.height * _scaleY) * 0.5f};
}

Size View::getVisibleSize() const { return {_frameSize.width / _scaleX, _frameSize.height / _scaleY}; }

Vec2 View::getVisibleOrigin() const { return {-_viewportOrigin.x / _scaleX, -_viewportOrigin.y / _scaleY}; }

Vec2 View::pixelsToDesign(Vec2 pixel) const
{
    // Subtracting from the frame height flips y. In a 1080-pixel-high frame with scale 2 and
    // origin y -100, pixel y 1080 gives (0 + 100) / 2 = 50, the lower edge of the visible area.
    return {(pixel.x - _viewportOrigin.x) / _scaleX, (_frameSize.height - pixel.y - _viewportOrigin.y) / _scaleY};
}

Vec2 View::designToPixels(Vec2 point) const
{
    return {_viewportOrigin.x + point.x * _scaleX, _frameSize.height - (_viewportOrigin.y + point.y * _scaleY)};
}

void View::handleTouchBegin(int id, Vec2 pixel) { _touchInput->begin(id, pixelsToDesign(pixel)); }
void View::handleTouchMove(int id, Vec2 pixel) { _touchInput->move(id, pixelsToDesign(pixel)); }
void View::handleTouchEnd(int id, Vec2 pixel) { _touchInput->end(id, pixelsToDesign(pixel)); }
void View::handleTouchCancel(int id, Vec2 pixel) { _touchInput->cancel(id, pixelsToDesign(pixel)); }

void View::setMultipleTouchEnabled(bool enabled) { _touchInput->setMultipleTouchEnabled(enabled); }
bool View::isMultipleTouchEnabled() const { return _touchInput->isMultipleTouchEnabled(); }

}  // namespace stage
