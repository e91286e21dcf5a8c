#pragma once
// Moves along a path: straight, in jumps, or along a cubic Bézier curve. "By" paths are relative
// to where the target starts, "To" paths end at a given point. Moves stack: when something else
// moves the target meanwhile (another move, a jump), the path shifts along with it, so moves that
// run together add up.

#include "core/Math.h"
#include "time/ActionInterval.h"

namespace stage {

// The shared stacking: subclasses say where the path is at a progress.
class PathAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    // Lays the path out from the target's position.
    virtual void beginPath(const Vec2& start) = 0;
    virtual void shiftPath(const Vec2& offset) = 0;
    virtual Vec2 positionAt(float progress) const = 0;

private:
    Vec2 _previousPosition;
};

class MoveBy : public PathAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy(float duration, const Vec2& delta);
    MoveBy* clone() const override { return create(_duration, _delta); }
    MoveBy* reverse() const override { return create(_duration, -_delta); }

protected:
    void beginPath(const Vec2& start) override;
    void shiftPath(const Vec2& offset) override;
    Vec2 positionAt(float progress) const override { return lerp(_start, _end, progress); }

    Vec2 _delta;
    Vec2 _start, _end;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo(float duration, const Vec2& position);
    MoveTo* clone() const override { return create(_duration, _destination); }
    MoveTo* reverse() const override { return nullptr; }

protected:
    void beginPath(const Vec2& start) override;

private:
    Vec2 _destination;
};

// `jumps` hops of `height` points above the straight line from start to end.
class JumpBy : public PathAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override { return create(_duration, _delta, _height, _jumps); }
    JumpBy* reverse() const override { return create(_duration, -_delta, _height, _jumps); }

protected:
    void beginPath(const Vec2& start) override;
    void shiftPath(const Vec2& offset) override;
    Vec2 positionAt(float progress) const override;

    Vec2 _delta;
    float _height;
    int _jumps;
    Vec2 _start, _end;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override { return create(_duration, _destination, _height, _jumps); }
    JumpTo* reverse() const override { return nullptr; }

protected:
    void beginPath(const Vec2& start) override;

private:
    Vec2 _destination;
};

// A cubic Bézier curve from the start through two control points to the end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Points relative to the start.
class BezierBy : public PathAction {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy(float duration, const BezierConfig& config);
    BezierBy* clone() const override { return create(_duration, _config); }
    BezierBy* reverse() const override;

protected:
    void beginPath(const Vec2& start) override;
    void shiftPath(const Vec2& offset) override;
    Vec2 positionAt(float progress) const override;

    BezierConfig _config;
    Vec2 _points[4];  // absolute: start, two control points, end
};

// Absolute points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo(float duration, const BezierConfig& config);
    BezierTo* clone() const override { return create(_duration, _config); }
    BezierTo* reverse() const override { return nullptr; }

protected:
    void beginPath(const Vec2& start) override;
};

}  // namespace stage
