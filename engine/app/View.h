#pragma once
// The view: the frame in pixels, the design resolution the game draws in, and the mapping between
// them. It also turns the shell's pointer events (pixels, top-left origin) into touches in design
// points (bottom-left origin) and hands them to the touch input.

#include "core/Math.h"
#include "core/Ref.h"
#include "core/RefPtr.h"

#include <string>
#include <vector>

namespace stage {

class TouchInput;

enum class ResolutionPolicy {
    EXACT_FIT,     // stretch to the frame, aspect ratio lost
    NO_BORDER,     // keep the aspect ratio, fill the frame, crop what overflows
    SHOW_ALL,      // keep the aspect ratio, show everything, bars where needed
    FIXED_HEIGHT,  // keep the design height, widen or narrow the design width to the frame
    FIXED_WIDTH,   // keep the design width, change the design height to the frame
};

class View : public Ref {
public:
    static View* create(const std::string& name, Size framePixels);

    const std::string& getViewName() const { return _name; }
    void setFrameSize(Size framePixels);  // the shell calls this when the window is resized
    Size getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The part of the design space that is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design point along x and y.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Frame pixels (top-left origin) to design points (bottom-left origin), and back.
    Vec2 pixelsToDesign(Vec2 pixel) const;
    Vec2 designToPixels(Vec2 point) const;

    // Pointer events from the shell, in frame pixels.
    void handleTouchBegin(int id, Vec2 pixel);
    void handleTouchMove(int id, Vec2 pixel);
    void handleTouchEnd(int id, Vec2 pixel);
    void handleTouchCancel(int id, Vec2 pixel);
    // Several fingers at once, or only the first (default).
    void setMultipleTouchEnabled(bool enabled);
    bool isMultipleTouchEnabled() const;
    TouchInput& getTouchInput() { return *_touchInput; }

    ~View() override;

private:
    View(const std::string& name, Size framePixels);
    void updateScale();

    std::string _name;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::NO_BORDER;
    float _scaleX = 1, _scaleY = 1;
    Vec2 _viewportOrigin;  // where the design origin lands in frame pixels (letterbox or crop)
    TouchInput* _touchInput = nullptr;
};

}  // namespace stage
