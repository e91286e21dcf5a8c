/*
 * Turns the recent moves of a drag into a velocity: their summed travel divided by the time they
 * cover.
 */
#include "ui/DragVelocity.h"

#include "time/FrameTime.h"

namespace stage::ui {

void DragVelocity::addMove(double time, Vec2 delta)
{
    _moves.push_back({time, delta});
    while (_moves.front().time < time - kWindow - kTimeTolerance)
        _moves.pop_front();
}

Vec2 DragVelocity::velocityAt(double time) const
{
    Vec2 travel;
    double oldest = time;
    for (const Move& move : _moves) {
        if (move.time < time - kWindow - kTimeTolerance)
            continue;
        travel += move.delta;
        oldest = std::min(oldest, move.time);
    }
    if (travel == Vec2{})
        return {};
    // The added interval prevents a division by zero: a single 10-point move made at `time` gives
    // 10 / (1/60) = 600.
    return travel / static_cast<float>(time - oldest + kMoveInterval);
}

}  // namespace stage::ui
