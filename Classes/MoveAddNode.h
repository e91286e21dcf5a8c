#pragma once
// Turns a finger stroke into evenly spaced points (world coordinates) and hands them to its owner,
// which puts a copy of the decoration picture at each. The spacing comes from the brush's size;
// what is drawn at a point, and where drawing is allowed, is the owner's business. The node hears
// every touch on the screen (no hit test) and never swallows it.

#include "core/Color.h"
#include "core/Math.h"
#include "core/RefPtr.h"
#include "scene/Node.h"

#include <functional>
#include <vector>

namespace stage {
class Event;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace stage

class MoveAddNode : public stage::Node {
public:
    enum touchType { TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3 };

    // Null when initialisation fails.
    static MoveAddNode* create(const stage::Size& size);
    virtual bool init(const stage::Size& size);

    // With a sprite: retained as the brush, and the spacing follows its content size. With none:
    // no brush, so moves make no points (the spacing stays).
    void setBrush(stage::Sprite* sprite);
    stage::Sprite* getBrush() const { return brush.get(); }
    float getBrushSpacing() const { return brushSpacing; }

    // Hands the points to paintCallback; the canvas is not drawn on.
    void paint(stage::RenderTexture* canvas, const std::vector<stage::Vec2>& points);
    void paint(const stage::Vec2& point);
    // The points at distances step, 2 step, ... from `from` (each distance truncated to a whole
    // number), short of the segment's truncated length. A step under one point gives none.
    std::vector<stage::Vec2> interpolate(const stage::Vec2& from, const stage::Vec2& to, float step) const;
    // Clears the canvas to transparent.
    void reset();

    const stage::Color3B& getDrawColor() const { return drawColor; }
    void setDrawColor(const stage::Color3B& color) { drawColor = color; }
    float getBrushScale() const { return brushScale; }
    void setBrushScale(float scale) { brushScale = scale; }
    // Non-zero: new touches are taken. A stroke already taken goes on either way.
    float getEnabel() const { return enabel; }
    void setEnabel(float enable) { enabel = enable; }
    // Whether a stroke's first point is painted too.
    bool getTouchBeginEnable() const { return touchBeginEnable; }
    void setTouchBeginEnable(bool enable) { touchBeginEnable = enable; }
    stage::RenderTexture* getCanvas() const { return canvas.get(); }
    // Where the stroke's previous point lies (world coordinates).
    const stage::Vec2& getLastPoint() const { return lastPoint; }

    MoveAddNode();  // use create()
    ~MoveAddNode() override;

    // The owner sets it once it is ready for points.
    bool drawEnabled = false;
    // Every batch of new points, in world coordinates.
    std::function<void(const std::vector<stage::Vec2>& points)> paintCallback;
    // Every stage of every stroke the node takes.
    std::function<void(stage::Touch* touch, touchType type)> touchCallback;

protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event);
    void onTouchMoved(stage::Touch* touch, stage::Event* event);
    void onTouchEnded(stage::Touch* touch, stage::Event* event);
    void onTouchCancelled(stage::Touch* touch, stage::Event* event);

    // Only for callers; the node itself does not use the colour or the scale.
    stage::Color3B drawColor = stage::Color3B::WHITE;
    float brushScale = 1.0f;
    float enabel = 1.0f;
    bool touchBeginEnable = false;
    stage::Size canvasSize;
    stage::RefPtr<stage::RenderTexture> canvas;
    stage::RefPtr<stage::Sprite> brush;
    stage::Vec2 lastPoint;
    float brushSpacing = 0.0f;
};
