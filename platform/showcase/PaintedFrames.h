#pragma once
// Pictures painted in code, handed to the sprite frame cache under a name, so layouts and armature
// exports built in memory can name them like any frame of a sheet.

#include <string>

namespace stage {
class Surface;
}

namespace festoria::showcase {

// `scale` is the picture's pixels per design point.
void addPaintedFrame(const std::string& name, stage::Surface* picture, float scale);

}  // namespace festoria::showcase
