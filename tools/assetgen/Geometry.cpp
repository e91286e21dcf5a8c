/*
 * Builds the outlines that pictures are drawn from, as lists of PathOp steps. Rectangles and stars
 * are reduced to corner lists and share roundedPolygonPath, while ellipses and hearts are written
 * directly as cubic curves. Path text goes through PathDataReader, which turns it into absolute
 * Move, Line, Curve and Close steps. Coordinates are y-down throughout.
 */
#include "Geometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKappa = 0.5522847498;  // cubic control distance for a quarter circle

// The copy is not bounded by the size of v, so callers must pass no more values than it holds; the
// longest list here is a Curve with six.
PathOp op(PathOp::Kind kind, std::initializer_list<double> values)
{
    PathOp result{kind};
    std::copy(values.begin(), values.end(), result.v);
    return result;
}

}  // namespace

// Four quarter curves, starting at the rightmost point and running through bottom, left and top.
// With rx = 10 the control points lie about 5.52 from the axis.
PathData ellipsePath(double cx, double cy, double rx, double ry)
{
    const double kx = rx * kKappa, ky = ry * kKappa;
    return {
        op(PathOp::Kind::Move, {cx + rx, cy}),
        op(PathOp::Kind::Curve, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}),
        op(PathOp::Kind::Curve, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}),
        op(PathOp::Kind::Curve, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}),
        op(PathOp::Kind::Curve, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}),
        op(PathOp::Kind::Close, {}),
    };
}

PathData roundedPolygonPath(const std::vector<Point>& corners, double radius)
{
    PathData path;
    const size_t n = corners.size();
    // Fewer than three corners enclose no area, so the path stays empty, without even a Close.
    if (n < 3)
        return path;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before the subtraction keeps the unsigned index from wrapping at i = 0.
        const Point& a = corners[(i + n - 1) % n];
        const Point& p = corners[i];
        const Point& b = corners[(i + 1) % n];
        const double ux = a.first - p.first, uy = a.second - p.second;
        const double vx = b.first - p.first, vy = b.second - p.second;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        const double cross = ux * vy - uy * vx;
        const double angle = std::acos(std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0));
        // Corners that cannot be rounded stay sharp: no radius, a neighbour on the same spot, or
        // edges in one line. The last two would otherwise divide by zero or have no usable
        // bisector below.
        if (radius <= 0 || lu < 1e-9 || lv < 1e-9 || std::fabs(cross) < 1e-9) {
            path.push_back(op(path.empty() ? PathOp::Kind::Move : PathOp::Kind::Line, {p.first, p.second}));
            continue;
        }
        // Tangent points at distance d from the corner, no further than half of either edge.
        double d = radius / std::tan(angle / 2);
        // Two neighbouring corners share an edge, so each may use only half of it. In a 100x20
        // rectangle with radius 30, d drops from 30 to 10.
        d = std::min({d, lu / 2, lv / 2});
        // The radius follows the shortened distance, or the arc would no longer touch both edges.
        const double r = d * std::tan(angle / 2);
        const double t1x = p.first + ux / lu * d, t1y = p.second + uy / lu * d;
        const double t2x = p.first + vx / lv * d, t2y = p.second + vy / lv * d;
        // The sum of the two unit vectors points along the bisector, where the arc's centre lies.
        // For a right angle and r = 10 that is 14.14 from the corner, or 10 in from each edge.
        const double bx = ux / lu + vx / lv, by = uy / lu + vy / lv;
        const double bl = std::hypot(bx, by);
        const double centre = r / std::sin(angle / 2);
        const double cx = p.first + bx / bl * centre, cy = p.second + by / bl * centre;
        const double a1 = std::atan2(t1y - cy, t1x - cx), a2 = std::atan2(t2y - cy, t2x - cx);
        // The Line is the straight edge from the previous corner; the first corner has none and
        // opens the path with a Move. The final Close draws the remaining edge.
        path.push_back(op(path.empty() ? PathOp::Kind::Move : PathOp::Kind::Line, {t1x, t1y}));
        // In y-down screen space a negative cross product turns clockwise.
        path.push_back(op(cross < 0 ? PathOp::Kind::Arc : PathOp::Kind::ArcNegative, {cx, cy, r, a1, a2}));
    }
    path.push_back(op(PathOp::Kind::Close, {}));
    return path;
}

PathData roundedRectPath(double x, double y, double w, double h, double radius)
{
    return roundedPolygonPath({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, radius);
}

PathData starPath(double cx, double cy, double outer, double inner, int points, double radius)
{
    std::vector<Point> corners;
    // Outer and inner corners alternate, beginning with a tip straight up. Five points give ten
    // corners 36 degrees apart; zero points give no corners and so an empty path.
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double angle = -kPi / 2 + i * kPi / points;
        corners.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return roundedPolygonPath(corners, radius);
}

PathData heartPath(double cx, double cy, double width)
{
    // Unit heart 1 wide, about 0.9 high, centred on (cx, cy).
    const double s = width;
    // Unit coordinates are scaled by the width alone, so the proportions are fixed: at width 100
    // the bottom tip is 42 below cy and the lobes reach 48 above it.
    auto x = [&](double u) { return cx + u * s; };
    auto y = [&](double v) { return cy + v * s; };
    return {
        op(PathOp::Kind::Move, {x(0), y(0.42)}),
        op(PathOp::Kind::Curve, {x(-0.12), y(0.30), x(-0.5), y(0.08), x(-0.5), y(-0.17)}),
        op(PathOp::Kind::Curve, {x(-0.5), y(-0.36), x(-0.36), y(-0.48), x(-0.24), y(-0.48)}),
        op(PathOp::Kind::Curve, {x(-0.12), y(-0.48), x(-0.03), y(-0.40), x(0), y(-0.30)}),
        op(PathOp::Kind::Curve, {x(0.03), y(-0.40), x(0.12), y(-0.48), x(0.24), y(-0.48)}),
        op(PathOp::Kind::Curve, {x(0.36), y(-0.48), x(0.5), y(-0.36), x(0.5), y(-0.17)}),
        op(PathOp::Kind::Curve, {x(0.5), y(0.08), x(0.12), y(0.30), x(0), y(0.42)}),
        op(PathOp::Kind::Close, {}),
    };
}

namespace {

// Single-use parser that keeps the current point, the subpath's start and the last curve control
// point between commands. It holds only a reference to the text, which must outlive it, and read()
// moves the finished path out.
class PathDataReader {
public:
    explicit PathDataReader(const std::string& text) : text_(text) {}

    PathData read()
    {
        char command = 0;
        while (skipSpace()) {
            // A letter replaces the command; anything else repeats the previous one with new
            // numbers. "M0 0 10 0 10 10" thus becomes one Move and two Lines.
            if (std::isalpha(static_cast<unsigned char>(text_[pos_])))
                command = text_[pos_++];
            else if (!command)
                throw std::invalid_argument("path data must start with a command");
            apply(command);
            // Numbers after M/m continue as line segments.
            if (command == 'M')
                command = 'L';
            else if (command == 'm')
                command = 'l';
        }
        return std::move(path_);
    }

private:
    bool skipSpace()
    {
        while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ','))
            ++pos_;
        return pos_ < text_.size();
    }

    double number()
    {
        // Separators are optional where the number itself ends: "10-5" reads as 10 and then -5.
        skipSpace();
        const char* start = text_.c_str() + pos_;
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        // Also reached when the text runs out: "M 5" reports character 4, counted from 1.
        if (end == start)
            throw std::invalid_argument("expected a number at character " + std::to_string(pos_ + 1));
        pos_ += static_cast<size_t>(end - start);
        return value;
    }

    void apply(char command)
    {
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // The offset is fixed before x_ and y_ change, so all coordinates of one relative command
        // are measured from the same starting point.
        const double ox = relative ? x_ : 0, oy = relative ? y_ : 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M': {
            x_ = ox + number();
            y_ = oy + number();
            startX_ = x_;
            startY_ = y_;
            push(PathOp::Kind::Move, {x_, y_});
            break;
        }
        case 'L': {
            x_ = ox + number();
            y_ = oy + number();
            push(PathOp::Kind::Line, {x_, y_});
            break;
        }
        case 'H':
            x_ = ox + number();
            push(PathOp::Kind::Line, {x_, y_});
            break;
        case 'V':
            y_ = oy + number();
            push(PathOp::Kind::Line, {x_, y_});
            break;
        case 'C': {
            // Each declarator is finished before the next one begins, which is what keeps the
            // numbers in reading order.
            const double x1 = ox + number(), y1 = oy + number();
            const double x2 = ox + number(), y2 = oy + number();
            x_ = ox + number();
            y_ = oy + number();
            curve(x1, y1, x2, y2);
            break;
        }
        case 'S': {
            // Mirrors the last control point through the current point: (8, 4) seen from (10, 0)
            // gives (12, -4). After anything but a C or S both points are equal, so the control
            // point is the current point itself.
            const double x1 = 2 * x_ - lastCx_, y1 = 2 * y_ - lastCy_;
            const double x2 = ox + number(), y2 = oy + number();
            x_ = ox + number();
            y_ = oy + number();
            curve(x1, y1, x2, y2);
            break;
        }
        case 'Q': {
            const double qx = ox + number(), qy = oy + number();
            // The start has to be saved, because x_ and y_ become the end point before the curve
            // is built.
            const double sx = x_, sy = y_;
            x_ = ox + number();
            y_ = oy + number();
            // The same curve as a cubic: each control point lies two thirds of the way from its
            // end to the quadratic one. For 0, 30, 60 on one axis they are 20 and 40.
            curve(sx + 2.0 / 3 * (qx - sx), sy + 2.0 / 3 * (qy - sy), x_ + 2.0 / 3 * (qx - x_), y_ + 2.0 / 3 * (qy - y_));
            break;
        }
        case 'Z':
            push(PathOp::Kind::Close, {});
            // The pen returns to the subpath's start, and a relative command after Z is measured
            // from there.
            x_ = startX_;
            y_ = startY_;
            break;
        default:
            throw std::invalid_argument(std::string("unknown path command '") + command + "'");
        }
        // Forgets the control point after other commands, Q included, so that a following S has
        // nothing to mirror.
        if (std::toupper(static_cast<unsigned char>(command)) != 'C' && std::toupper(static_cast<unsigned char>(command)) != 'S') {
            lastCx_ = x_;
            lastCy_ = y_;
        }
    }

    // Expects x_ and y_ to hold the end point already; the control points are absolute.
    void curve(double x1, double y1, double x2, double y2)
    {
        push(PathOp::Kind::Curve, {x1, y1, x2, y2, x_, y_});
        lastCx_ = x2;
        lastCy_ = y2;
    }

    void push(PathOp::Kind kind, std::initializer_list<double> values) { path_.push_back(op(kind, values)); }

    const std::string& text_;
    size_t pos_ = 0;
    double x_ = 0, y_ = 0, startX_ = 0, startY_ = 0, lastCx_ = 0, lastCy_ = 0;
    PathData path_;
};

}  // namespace

PathData parsePathData(const std::string& text)
{
    return PathDataReader(text).read();
}

}  // namespace assetgen
