#pragma once
// Where the game's frame lands in the window: scaled to fit, aspect kept, centred, with black bars
// on the other sides. Also maps window pixels back to frame pixels, so touches land exactly where
// the picture shows them.

#include "cli/ShellOptions.h"
#include "core/Math.h"

namespace festoria {

struct Letterbox {
    PixelSize frame;
    // The picture's rectangle in drawable pixels (top-left origin).
    int x = 0, y = 0, width = 0, height = 0;

    static Letterbox fit(PixelSize frame, PixelSize drawable);

    bool contains(stage::Vec2 drawablePixel) const;
    // Drawable pixels to frame pixels; points outside the picture map outside the frame.
    stage::Vec2 toFrame(stage::Vec2 drawablePixel) const;
    // The nearest point of the frame (a finger dragged off the picture stays on its edge).
    stage::Vec2 clampToFrame(stage::Vec2 framePixel) const;
};

}  // namespace festoria
