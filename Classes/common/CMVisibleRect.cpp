/*
 * Converts authored coordinates into positions on the actual screen. setupVisibleRect works out
 * the widened size, the offset of the centred area and the scale, and keeps them in one shared
 * state, so it has to run before anything is placed by that offset. The setPosition and
 * getPosition functions read a coordinate as a distance from a screen edge, while the Adapted ones
 * start from a point in the design and shift it. The visible size is asked from the director on
 * each call and is not stored.
 */
#include "CMVisibleRect.h"

#include "app/View.h"
#include "scene/Director.h"
#include "scene/Node.h"

#include <algorithm>

using stage::Node;
using stage::Rect;
using stage::Size;
using stage::Vec2;

namespace {

// Written once by setupVisibleRect, read everywhere else.
struct VisibleRectState {
    Size designSize;
    Size realDesignSize;
    Vec2 designOffset;
    float realDesignScale = 1.0f;
};

VisibleRectState& state()
{
    // Built on the first call, so it is ready even when used during another file's static
    // initialisation.
    static VisibleRectState current;
    return current;
}

Size visibleSize() { return stage::Director::getInstance()->getVisibleSize(); }

bool has(int borders, int bit) { return (borders & bit) != 0; }

}  // namespace

void CMVisibleRect::setupVisibleRect(float width, float height)
{
    VisibleRectState& s = state();
    s.designSize = {width, height};
    stage::View* view = stage::Director::getInstance()->getView();
    // Without a view the design stands in for the frame, which gives a fit of 1 and an offset of
    // zero.
    const Size frame = view ? view->getFrameSize() : s.designSize;
    // The smaller ratio keeps both widened sides at least as long as the design's; the larger
    // would make the offset negative. For a 640 x 960 design in a 1080 x 1920 frame, fit =
    // min(1.6875, 2) = 1.6875, the scale is 0.593, the widened size 640 x 1137.8 and the offset
    // (0, 88.9).
    const float fit = std::min(frame.width / width, frame.height / height);
    s.realDesignScale = 1.0f / fit;
    s.realDesignSize = frame / fit;
    s.designOffset = Vec2(s.realDesignSize - s.designSize) * 0.5f;
    // The widened size already has the frame's aspect ratio, so NO_BORDER finds nothing to cut
    // off.
    if (view)
        view->setDesignResolutionSize(s.realDesignSize.width, s.realDesignSize.height,
                                      stage::ResolutionPolicy::NO_BORDER);
}

Size CMVisibleRect::getDesignSize() { return state().designSize; }
Size CMVisibleRect::getRealDesignSize() { return state().realDesignSize; }
Vec2 CMVisibleRect::getDesignOffset() { return state().designOffset; }
float CMVisibleRect::getRealDesignScale() { return state().realDesignScale; }
// Measured inside the design area; the offset has to be added to get a screen position.
Vec2 CMVisibleRect::getDesignCenter() { return Vec2(state().designSize) * 0.5f; }
Vec2 CMVisibleRect::getCenterOfScene() { return Vec2(visibleSize()) * 0.5f; }

void CMVisibleRect::setPosition(Node* node, float x, float y, int borderX, int borderY)
{
    if (!node)
        return;
    const Size visible = visibleSize();
    const Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    const Vec2 offset = state().designOffset;

    // A node's position is where its anchor lies, so an edge distance needs the part of the node
    // between that edge and the anchor. With width 100, anchor 0.5 and x = 20, LEFT gives 70, and
    // RIGHT on a 640 wide screen gives 640 - 20 - 50 = 570. The width is the content size, without
    // the node's scale. With no matching bit, x is used unchanged.
    if (has(borderX, BORDER_DESIGN))
        x += offset.x;
    else if (has(borderX, BORDER_LEFT))
        x += anchor.x * size.width;
    else if (has(borderX, BORDER_RIGHT))
        x = visible.width - x - (1 - anchor.x) * size.width;

    if (has(borderY, BORDER_DESIGN))
        y += offset.y;
    else if (has(borderY, BORDER_BOTTOM))
        y += anchor.y * size.height;
    else if (has(borderY, BORDER_TOP))
        y = visible.height - y - (1 - anchor.y) * size.height;

    node->setPosition(x, y);
}

void CMVisibleRect::setPosition(Node* node, const Vec2& point, int borderX, int borderY)
{
    setPosition(node, point.x, point.y, borderX, borderY);
}

Vec2 CMVisibleRect::getPosition(float x, float y, int borderX, int borderY)
{
    const Size visible = visibleSize();
    const Vec2 offset = state().designOffset;
    // LEFT needs no change, as x already counts from the left edge, but it must still be tested so
    // that it wins over RIGHT. RIGHT turns 20 into 620 on a 640 wide screen.
    if (has(borderX, BORDER_DESIGN))
        x += offset.x;
    else if (!has(borderX, BORDER_LEFT) && has(borderX, BORDER_RIGHT))
        x = visible.width - x;
    if (has(borderY, BORDER_DESIGN))
        y += offset.y;
    else if (!has(borderY, BORDER_BOTTOM) && has(borderY, BORDER_TOP))
        y = visible.height - y;
    return {x, y};
}

void CMVisibleRect::getPosition(std::vector<Vec2>& points, int borderX, int borderY)
{
    for (Vec2& point : points)
        point = getPosition(point.x, point.y, borderX, borderY);
}

Vec2 CMVisibleRect::getPositionAdapted(const Vec2& point, int borderX, int borderY)
{
    const Vec2 offset = state().designOffset;
    // The point starts in the centred area; an edge bit then cancels the offset or applies it a
    // second time. With a y offset of 88.9, a design y of 900 becomes 988.9 by default, 900 with
    // BOTTOM and 1077.8 with TOP, which keeps it 60 below the top edge at 1137.8 as it was below
    // 960. DESIGN changes nothing here.
    Vec2 adapted = point + offset;
    if (has(borderX, BORDER_LEFT))
        adapted.x -= offset.x;
    else if (has(borderX, BORDER_RIGHT))
        adapted.x += offset.x;
    // TOP is tested first here, so it wins when both bits are set.
    if (has(borderY, BORDER_TOP))
        adapted.y += offset.y;
    else if (has(borderY, BORDER_BOTTOM))
        adapted.y -= offset.y;
    return adapted;
}

void CMVisibleRect::getPositionAdapted(std::vector<Vec2>& points, int borderX, int borderY)
{
    for (Vec2& point : points)
        point = getPositionAdapted(point, borderX, borderY);
}

void CMVisibleRect::setPositionAdapted(Node* node, float x, float y, int borderX, int borderY)
{
    setPositionAdapted(node, Vec2(x, y), borderX, borderY);
}

void CMVisibleRect::setPositionAdapted(Node* node, const Vec2& point, int borderX, int borderY)
{
    // The adapted point becomes the anchor's position; unlike setPosition, the node's size plays
    // no part.
    if (node)
        node->setPosition(getPositionAdapted(point, borderX, borderY));
}

Rect CMVisibleRect::getRectAdapted(float x, float y, float width, float height, int borderX, int borderY)
{
    return {getPositionAdapted(Vec2(x, y), borderX, borderY), Size(width, height)};
}

Rect CMVisibleRect::getRectAdapted(const Rect& rect, int borderX, int borderY)
{
    return {getPositionAdapted(rect.origin, borderX, borderY), rect.size};
}

void CMVisibleRect::getRectAdapted(std::vector<Rect>& rects, int borderX, int borderY)
{
    for (Rect& rect : rects)
        rect = getRectAdapted(rect, borderX, borderY);
}

Rect CMVisibleRect::getMoveRect(Node* node)
{
    if (!node)
        return {};
    const Size visible = visibleSize();
    const Size size = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    // A 100 x 50 node with a centred anchor on a 640 x 960 screen gives 50, 25, 590, 935. A node
    // wider than the screen gets a maximum below its minimum: at width 800 they are 240 and 400.
    return {size.width * anchor.x, size.height * anchor.y, visible.width - (1 - anchor.x) * size.width,
            visible.height - (1 - anchor.y) * size.height};
}
