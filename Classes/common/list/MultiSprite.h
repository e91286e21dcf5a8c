#pragma once
// A free-standing picture the child places: one finger drags it (or turns it, when the drag
// curves), two fingers pinch it and turn it. It keeps its centre inside a move rectangle, its
// scale within a range and, with a limit, its test polygon inside the limit; resetSprite puts it
// back where it was before it was first touched. It reports nothing: the scene reads its
// placement when it needs it. The touch callbacks of EventSprite are not used.

#include "list/EventSprite.h"

#include "component/ZqPolygon.h"
#include "core/Math.h"
#include "core/RefPtr.h"

#include <optional>
#include <string>
#include <vector>

namespace stage {
class Texture2D;
}

namespace Nimbo {

class MultiSprite : public EventSprite {
public:
    enum Gesture { GESTURE_MOVE = 0, GESTURE_ROTATE = 1, GESTURE_UNDECIDED = 2 };

    // Null when the picture cannot be loaded.
    static MultiSprite* create(const std::string& path);
    static MultiSprite* createWithTex(stage::Texture2D* texture);
    // `rect` in points of the texture, origin top left.
    static MultiSprite* createWithTex(stage::Texture2D* texture, const stage::Rect& rect);

    using stage::Sprite::initWithFile;
    bool initWithFile(const std::string& path) override;
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancle(stage::Touch* touch, stage::Event* event) override;
    // The listener goes away and never hears how the fingers down now end: forget them.
    void onExitTransitionDidStart() override;

    // World coordinates; every point of the polygon must stay inside it. Null: no limit.
    virtual ZqPolygon* getLimit() const { return limit.get(); }
    virtual void setLimit(ZqPolygon* polygon) { limit = polygon; }
    // The points, in the sprite's node space, that must stay inside the limit.
    virtual ZqPolygon* getPolygon() const { return polygon.get(); }
    virtual void setPolygon(ZqPolygon* points) { polygon = points; }
    virtual float getMaxScale() const { return maxScale; }
    virtual void setMaxScale(float scale) { maxScale = scale; }
    virtual float getMinScale() const { return minScale; }
    virtual void setMinScale(float scale) { minScale = scale; }

    // World space: the sprite's centre may not be moved out of it.
    void setMoveRect(const stage::Rect& rect) { moveRect = rect; }
    // Node space: a first finger must go down inside it.
    void setFocusrect(const stage::Rect& rect) { focusRect = rect; }

    // By a world displacement; refused when the centre would leave the move rectangle that way,
    // or a polygon point the limit.
    void move(const stage::Vec2& delta);
    // By a change of finger distance, measured against the content's diagonal; refused outside
    // [minScale, maxScale] or when a polygon point would leave the limit.
    void scale(float delta);
    // Clockwise degrees about the centre; refused when a polygon point would leave the limit.
    void rote(float degrees);
    // Back to the position, anchor and scale of just before the first touch, unturned.
    void resetSprite();

    MultiSprite();  // use create()

private:
    struct SavedState {
        stage::Vec2 worldPosition;
        stage::Vec2 anchorPoint;
        float scale = 1;
    };

    // A new sprite's focus rectangle and test polygon are its own rectangle.
    void takeOwnRectangle();
    void moveOneFinger(const stage::Vec2& location);
    void moveTwoFingers();
    bool isSampledDragCurved() const;
    stage::Vec2 worldCentre() const;
    // The polygon's points in world space, as they stand now.
    std::vector<stage::Vec2> worldPolygon() const;
    bool isInsideLimit(const std::vector<stage::Vec2>& worldPoints) const;

    stage::RefPtr<ZqPolygon> limit;
    stage::RefPtr<ZqPolygon> polygon;
    float maxScale = 1.0f;
    float minScale = 0.5f;
    stage::Rect focusRect;
    stage::Rect moveRect;
    std::vector<stage::RefPtr<stage::Touch>> touches;  // the first two fingers down
    std::optional<SavedState> savedState;
    stage::Vec2 lastPoint;
    float fingerDistance = 0;
    stage::Vec2 fingerVector;
    std::vector<stage::Vec2> samples;
    Gesture gesture = GESTURE_UNDECIDED;
};

}  // namespace Nimbo
