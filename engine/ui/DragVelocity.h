#pragma once
// The speed of a drag, from its last moves. Each move is stamped with the drag's clock; at the
// release the moves of the last kWindow seconds give the velocity, so a finger that rested before
// lifting does not fling.

#include "core/Math.h"

#include <deque>

namespace stage::ui {

class DragVelocity {
public:
    static constexpr double kWindow = 0.1;
    // A move covers the finger's travel since the previous delivery, one frame at least.
    static constexpr double kMoveInterval = 1.0 / 60;

    void reset() { _moves.clear(); }
    void addMove(double time, Vec2 delta);
    // Points per second at `time`.
    Vec2 velocityAt(double time) const;

private:
    struct Move {
        double time;
        Vec2 delta;
    };
    std::deque<Move> _moves;  // oldest first, none older than the window before the newest
};

}  // namespace stage::ui
