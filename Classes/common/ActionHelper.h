#pragma once
// The game's animation vocabulary: slide in from a screen edge with an ease, slide out to an
// edge, call back after a delay, wobble, squash a button, hint a drag path with a moving hand.
// Timings and distances are part of the look of the game.
//
// Off-screen points touch the edge from outside: for a node of content size (w, h) and anchor
// (ax, ay) in the visible area (origin O, size V), the changed world coordinate is
//   top    y = O.y + V.h + ay h      bottom y = O.y - (1 - ay) h
//   left   x = O.x - (1 - ax) w      right  x = O.x + V.w + ax w

#include "core/Math.h"

#include <functional>

namespace stage {
class Action;
class ActionInterval;
class Node;
}  // namespace stage

class ActionHelper {
public:
    // The screen edge an entrance starts from or an exit goes to. Any int is a valid value: the
    // ones that name no edge mean "no slide".
    enum ShowDirection : int {
        SHOW_TOP = 0,
        SHOW_BOTTOM = 1,
        SHOW_LEFT = 2,
        SHOW_RIGHT = 3,
    };

    // Entrances: place the node off screen on the direction's side (any other direction: at the
    // target), then move it to `target` (in its parent's space) in `duration` seconds, then call
    // `callback` (which may be empty). The target is taken by value, so a node's own position
    // may be passed.
    static void showBackOut(stage::Node* node, stage::Vec2 target, ShowDirection direction,
                            const std::function<void()>& callback, float duration);
    static void showBackInOut(stage::Node* node, stage::Vec2 target, ShowDirection direction,
                              const std::function<void()>& callback, float duration);
    static void showEaseElastic(stage::Node* node, stage::Vec2 target, ShowDirection direction,
                                const std::function<void()>& callback, float duration);
    // Flies in along a curve from the bottom-left corner (SHOW_LEFT) or the bottom-right corner
    // (any other direction), through control points 150 above the target.
    static void showBezier(stage::Node* node, stage::Vec2 target, ShowDirection direction,
                           const std::function<void()>& callback, float duration);
    // Swings in, hanging from its bottom edge: moves in for `duration` while it tilts 10 degrees
    // and back; it rests at `target` with its own anchor 1.16 x `duration` after the start.
    static void showRote(stage::Node* node, stage::Vec2 target, ShowDirection direction,
                         const std::function<void()>& callback, float duration);

    // Places the node off screen on the direction's side of `target`.
    static void setStartPostion(stage::Node* node, stage::Vec2 target, ShowDirection direction);
    // Exit: from where the node is, to off screen on the direction's side (any other direction:
    // to the world origin); then removed from its parent if `remove`; then `callback`.
    static void hide(stage::Node* node, ShowDirection direction, const std::function<void()>& callback, bool remove,
                     float duration);
    // Calls back after `delay` seconds as an action of `node`: stopping the node's actions cancels it.
    static stage::Action* delayFunc(float delay, stage::Node* node, const std::function<void()>& callback);
    // Slides the node in to where it is and, once it has arrived, slides it out to the right at
    // the first touch anywhere (the touch goes on to others).
    static void showTitle(stage::Node* node, ShowDirection direction);

    // Not running, to be run by the caller.
    // A squash-bounce for a button at scale 1.
    static stage::ActionInterval* getScaleBtnAction();
    // Bobs up and down forever.
    static stage::ActionInterval* createUpDownPrompt();
    // Wobbles twice: to `angle`, to -`angle`, back to 0.
    static stage::ActionInterval* createRoteAction(float angle, float duration);

    // Drag hints, repeated forever with 2.7 s pauses: a straight move, or a curve 160 above the
    // higher end, fading in at the start and out at the end.
    static void runMoveHideAction(stage::Node* node, const stage::Vec2& from, const stage::Vec2& to, float duration);
    static void runBezierMoveHideAction(stage::Node* node, const stage::Vec2& from, const stage::Vec2& to,
                                        float duration);

private:
    // Runs `movement` on the node, then the callback.
    static void runThenCall(stage::Node* node, stage::ActionInterval* movement, const std::function<void()>& callback);
};
