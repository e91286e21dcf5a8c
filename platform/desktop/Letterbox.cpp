/*
 * Works out the picture's rectangle inside the drawable and maps points back to the frame by the
 * ratio of the two sizes.
 */
#include "desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace festoria {

Letterbox Letterbox::fit(PixelSize frame, PixelSize drawable)
{
    Letterbox box;
    box.frame = frame;
    // An empty side leaves the rectangle at zero size: contains() is then false and toFrame()
    // returns before dividing.
    if (frame.width <= 0 || frame.height <= 0 || drawable.width <= 0 || drawable.height <= 0)
        return box;
    // The smaller ratio fits both sides: 540 x 960 in 1080 x 1080 scales by 1.125 to 608 x 1080,
    // with x = 236.
    const double scale = std::min(double(drawable.width) / frame.width, double(drawable.height) / frame.height);
    box.width = std::clamp(int(std::lround(frame.width * scale)), 1, drawable.width);
    box.height = std::clamp(int(std::lround(frame.height * scale)), 1, drawable.height);
    box.x = (drawable.width - box.width) / 2;
    box.y = (drawable.height - box.height) / 2;
    return box;
}

bool Letterbox::contains(stage::Vec2 p) const
{
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
}

stage::Vec2 Letterbox::toFrame(stage::Vec2 p) const
{
    if (width <= 0 || height <= 0)
        return {};
    return {(p.x - x) * float(frame.width) / width, (p.y - y) * float(frame.height) / height};
}

stage::Vec2 Letterbox::clampToFrame(stage::Vec2 p) const
{
    // Keep the point strictly inside: the frame's right and bottom edges belong to no pixel.
    const float maxX = std::nextafter(float(frame.width), 0.0f);
    const float maxY = std::nextafter(float(frame.height), 0.0f);
    return {std::clamp(p.x, 0.0f, std::max(0.0f, maxX)), std::clamp(p.y, 0.0f, std::max(0.0f, maxY))};
}

}  // namespace festoria
