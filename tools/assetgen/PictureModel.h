#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"

namespace assetgen {

struct PathOp {
    enum class Kind { Move, Line, Curve, Arc, ArcNegative, Close };
    Kind kind;
    double v[6] = {};  // Move/Line: x y; Curve: x1 y1 x2 y2 x y; Arc: cx cy r angle1 angle2
};
using PathData = std::vector<PathOp>;

struct Paint {
    enum class Kind { None, Solid, Linear, Radial };
    Kind kind = Kind::None;
    Rgba color;            // the solid colour; for gradients, the colour their outline darkens
    double coords[4] = {};  // linear: x0 y0 x1 y1; radial: cx cy r
    std::vector<std::pair<double, Rgba>> stops;
};

struct TextRun {
    std::string text;
    std::string fontFile;  // a file on this machine, resolved from the pack's font list
    double size = 32;
    double x = 0, y = 0;   // the baseline's start, or its middle when centred
    bool centred = true;
    double wobble = 0;     // degrees each letter leans, alternating, for a bouncy title
    double spacing = 0;    // extra room between letters
};

struct Transform {
    double tx = 0, ty = 0;
    double rotate = 0;  // degrees, clockwise on screen
    double sx = 1, sy = 1;
    double px = 0, py = 0;  // the point rotation and scale turn about
};

// One drawable: a filled and outlined path, a text, or a group of nodes.
struct PictureNode {
    enum class Kind { Shape, Text, Group };
    Kind kind = Kind::Shape;
    PathData path;
    TextRun text;
    std::vector<PictureNode> children;
    std::optional<PathData> clip;
    bool merge = false;  // a group drawn as one silhouette: every outline first, then every fill
    Transform transform;
    Paint fill;
    double shade = 0;           // automatic top-light, bottom-dark gradient of a solid fill
    double outlineWidth = 0;    // drawn outside the shape
    Rgba outlineColor;
    Paint stroke;               // a line along the path, above the fill
    double strokeWidth = 0;
    double opacity = 1;
};

struct Shadow {
    double dx = 0, dy = 4, blur = 4;
    Rgba color{0.25, 0.15, 0.2, 0.22};
};

struct PictureRecipe {
    std::string output;  // path in the pack
    int width = 0, height = 0;  // design size; the file is scale times as big
    double scale = 1;
    std::vector<PictureNode> shapes;
    std::optional<Shadow> shadow;
    double grey = 0;                // 0 = colour; up to 1 = faded to a light grey (disabled look)
    std::vector<PictureNode> over;  // drawn after the grey filter (a padlock on a locked button)
};

}  // namespace assetgen
