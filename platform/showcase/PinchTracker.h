#pragma once
// Follows up to two fingers and measures a pinch: how far the two have spread apart and turned
// since the second one went down.

#include "core/Math.h"

#include <map>

namespace festoria::showcase {

class PinchTracker {
public:
    void down(int id, stage::Vec2 at);
    void move(int id, stage::Vec2 at);
    void up(int id);

    int fingers() const { return int(_fingers.size()); }
    bool pinching() const { return _fingers.size() == 2; }
    // While pinching: the distance between the fingers over the distance they started at, and
    // their turn in degrees clockwise (as node rotations go).
    float scale() const;
    float turnDegrees() const;
    // Halfway between the two fingers.
    stage::Vec2 centre() const;

private:
    stage::Vec2 spread() const;  // from the first finger to the second

    std::map<int, stage::Vec2> _fingers;
    stage::Vec2 _startSpread;
};

}  // namespace festoria::showcase
