#pragma once
// A finger-painting surface: a node owning an off-screen canvas of its own size (centred in it, so
// the node's space is the canvas's pixel space) on which a brush picture, tinted with the pen
// colour, is stamped along the finger's path. The owner learns about each stage of a stroke
// through touchCallback, and switches painting on with drawEnabled once it is ready.

#include "core/Color.h"
#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Node.h"

#include <functional>
#include <vector>

namespace stage {
class RenderTexture;
class Sprite;
class Texture2D;
class Touch;
}  // namespace stage

class ScribbleSauce : public stage::Node {
public:
    enum touchType { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3 };
    using TouchCallback = std::function<void(stage::Touch*, touchType)>;

    // Null when the canvas cannot be made (a size below one point, or too big).
    static ScribbleSauce* create(const stage::Size& size);
    virtual bool init(const stage::Size& size);

    virtual stage::Color3B getDrawColor() const { return drawColor; }
    virtual void setDrawColor(const stage::Color3B& color) { drawColor = color; }
    virtual float getBrushScale() const { return brushScale; }
    virtual void setBrushScale(float scale) { brushScale = scale; }
    // Non-zero: new touches are accepted. A stroke already under way goes on either way.
    virtual float getEnabel() const { return enabel; }
    virtual void setEnabel(float enabled) { enabel = enabled; }
    // When true, the first point of a stroke is stamped too (a tap leaves a dot).
    virtual bool getTouchBeginEnable() const { return touchBeginEnable; }
    virtual void setTouchBeginEnable(bool enabled) { touchBeginEnable = enabled; }

    // The sprite's picture becomes the brush; no sprite or no texture clears it.
    void setBrush(stage::Sprite* sprite);
    void setBrush(stage::Texture2D* texture);

    // Stamps `texture`, tinted and scaled, at each world point, each rendered into `target` on its own.
    void paint(stage::RenderTexture* target, const std::vector<stage::Vec2>& points, stage::Texture2D* texture);
    // One plain stamp of the brush (no tint, no scale) at the world point.
    void paint(const stage::Vec2& point);
    // Points from `from` towards `to`, every `step` units, `from` included and `to` left out.
    std::vector<stage::Vec2> interpolate(const stage::Vec2& from, const stage::Vec2& to, float step) const;
    // Clears the canvas to fully transparent.
    void reset();

    stage::RenderTexture* getCanvas() const { return canvas; }
    const stage::Size& getCanvasSize() const { return canvasSize; }

    // Set by the owner: nothing is stamped until it is true.
    bool drawEnabled = false;
    TouchCallback touchCallback;

    ScribbleSauce();  // use create()
    ~ScribbleSauce() override;

private:
    void listenToTouches();
    void report(stage::Touch* touch, touchType type) const;
    void stampEach(stage::RenderTexture* target, stage::Sprite* stamp, const std::vector<stage::Vec2>& points);

    stage::Color3B drawColor = stage::Color3B::WHITE;
    float brushScale = 1.0f;
    float enabel = 1.0f;
    bool touchBeginEnable = false;
    stage::Size canvasSize;
    stage::RefPtr<stage::RenderTexture> canvas;
    stage::RefPtr<stage::Texture2D> brush;
};
