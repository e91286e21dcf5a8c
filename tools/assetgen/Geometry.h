#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PictureModel.h"

namespace assetgen {

using Point = std::pair<double, double>;

PathData ellipsePath(double cx, double cy, double rx, double ry);
// A closed polygon whose corners are rounded with `radius` (clamped to what the edges allow).
PathData roundedPolygonPath(const std::vector<Point>& corners, double radius);
PathData roundedRectPath(double x, double y, double w, double h, double radius);
PathData starPath(double cx, double cy, double outer, double inner, int points, double radius);
PathData heartPath(double cx, double cy, double width);

// SVG path data with M L H V C S Q Z (upper case absolute, lower case relative). Throws
// std::invalid_argument with a short reason.
PathData parsePathData(const std::string& text);

}  // namespace assetgen
