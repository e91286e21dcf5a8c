#pragma once
// Screen geometry. Layouts are authored for a 640 x 960 portrait design; setupVisibleRect widens
// that design to the screen's own aspect ratio, so the whole screen is drawn with neither bars nor
// cropping, and the centred 640 x 960 area lies at getDesignOffset() inside it. The functions
// below place nodes relative to the screen edges or to that centred area.

#include "core/Math.h"

#include <vector>

namespace stage {
class Node;
}

class CMVisibleRect {
public:
    // How a coordinate is to be read; x and y each take their own set of bits. When several bits
    // are set the first that applies wins: for x DESIGN, LEFT, RIGHT; for y DESIGN, BOTTOM, TOP.
    enum BorderType {
        BORDER_NONE = 0,
        BORDER_DESIGN = 1,
        BORDER_LEFT = 2,
        BORDER_RIGHT = 4,
        BORDER_TOP = 8,
        BORDER_BOTTOM = 16,
    };

    // Once at launch, after the view exists: fits the design into the view's frame and sets the
    // view's design resolution to the widened size.
    static void setupVisibleRect(float width, float height);

    static stage::Size getDesignSize();
    static stage::Size getRealDesignSize();
    static stage::Vec2 getDesignOffset();
    // Design points per frame pixel; 1 before setup.
    static float getRealDesignScale();
    static stage::Vec2 getDesignCenter();
    static stage::Vec2 getCenterOfScene();

    // Places a node by screen-edge rules: LEFT / RIGHT / TOP / BOTTOM give the distance of the
    // node's own edge from the screen's edge, DESIGN a coordinate inside the centred design area.
    static void setPosition(stage::Node* node, float x, float y, int borderX = BORDER_NONE, int borderY = BORDER_NONE);
    static void setPosition(stage::Node* node, const stage::Vec2& point, int borderX = BORDER_NONE,
                            int borderY = BORDER_NONE);
    // The same rules for a bare point (no node size): RIGHT and TOP measure from the far edges.
    static stage::Vec2 getPosition(float x, float y, int borderX = BORDER_NONE, int borderY = BORDER_NONE);
    static void getPosition(std::vector<stage::Vec2>& points, int borderX = BORDER_NONE, int borderY = BORDER_NONE);

    // Moves a design-space point with the screen edge it belongs to: the centred area by default,
    // LEFT and BOTTOM stay put, RIGHT and TOP follow the far edges.
    static stage::Vec2 getPositionAdapted(const stage::Vec2& point, int borderX = BORDER_NONE, int borderY = BORDER_NONE);
    static void getPositionAdapted(std::vector<stage::Vec2>& points, int borderX = BORDER_NONE,
                                   int borderY = BORDER_NONE);
    static void setPositionAdapted(stage::Node* node, float x, float y, int borderX = BORDER_NONE,
                                   int borderY = BORDER_NONE);
    static void setPositionAdapted(stage::Node* node, const stage::Vec2& point, int borderX = BORDER_NONE,
                                   int borderY = BORDER_NONE);
    // The origin is adapted like a point; the size is kept.
    static stage::Rect getRectAdapted(float x, float y, float width, float height, int borderX = BORDER_NONE,
                                      int borderY = BORDER_NONE);
    static stage::Rect getRectAdapted(const stage::Rect& rect, int borderX = BORDER_NONE, int borderY = BORDER_NONE);
    static void getRectAdapted(std::vector<stage::Rect>& rects, int borderX = BORDER_NONE, int borderY = BORDER_NONE);

    // The positions at which the whole node stays on screen: origin = the minimum x and y,
    // size = the MAXIMUM x and y (not a width and height).
    static stage::Rect getMoveRect(stage::Node* node);
};
