#pragma once
// Plays an armature's movements: keyframes tweened per bone at the export's frame rate, on the
// engine's frame clock, with start, complete and loop-complete events.
//
// Time: a movement of D export frames at frame rate F lasts D / F seconds times 1 / speed. It
// starts where play() is called (its first pose shows at once) and advances from the next frame.
// A once-played movement ends, holding its last pose, on the frame its time is up; a looped one
// starts its next round then.
//
// Events are delivered at the end of the armature's frame step, in the order they happened:
// START for each play(), COMPLETE once when a once-played movement ends, LOOP_COMPLETE at the
// end of each round of a looped one (never COMPLETE). A callback may play another movement,
// change or remove the callback, or take the armature off the stage; events that raises are
// delivered in the next frame step.

#include "armature/ArmatureData.h"
#include "armature/BonePose.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

    ArmatureAnimation(Armature& armature, std::shared_ptr<const AnimationData> data);

    // `durationTo`: export frames over which the bones blend from the pose shown now into the
    // movement (-1: the movement's own); the movement's clock runs meanwhile. `loop`: -1 the
    // movement's own, 0 once, above 0 looping. Playing also ends a pause. An unknown name changes
    // nothing (with a log line).
    void play(const std::string& movementID, int durationTo = -1, int loop = -1);
    // By the movement's position in the export.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Holds the movement where it is (no time passes, no events) until resume() or play().
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    // Ends the movement where it is, without an event.
    void stop() { _playing = false; }

    bool isPaused() const { return _paused; }
    bool isPlaying() const { return _playing; }
    // A once-played movement has reached its end.
    bool isComplete() const { return _complete; }
    // Time runs this many times as fast (0 holds the movement; negative counts as 0).
    void setSpeedScale(float scale) { _speedScale = scale > 0 ? scale : 0; }
    float getSpeedScale() const { return _speedScale; }

    // The movement played last; empty before the first.
    const std::string& getCurrentMovementID() const { return _movementID; }
    // The export frame of the playhead within the current round.
    int getCurrentFrameIndex() const;
    const AnimationData* getAnimationData() const { return _data.get(); }
    int getMovementCount() const { return static_cast<int>(_data->movements.size()); }

    // Replaces the callback; an empty one removes it.
    void setMovementEventCallFunc(MovementEventCallback callback) { _callback = std::move(callback); }

    // Advances by `delta` seconds and delivers the events; the armature calls it each frame.
    void update(float delta);

private:
    struct PendingEvent {
        MovementEventType type;
        std::string movementID;
    };
    void start(const MovementData& movement, int durationTo, int loop);
    void advance(double seconds);
    void applyPose();
    void deliverEvents();
    double roundSeconds() const { return _movement->duration / static_cast<double>(_data->frameRate); }

    Armature& _armature;
    std::shared_ptr<const AnimationData> _data;
    const MovementData* _movement = nullptr;  // in _data
    std::string _movementID;
    bool _loop = false, _playing = false, _paused = false, _complete = false;
    float _speedScale = 1;
    double _elapsed = 0;  // seconds into the current round
    double _blendSeconds = 0, _blendElapsed = 0;
    std::vector<BonePose> _blendFrom;  // per bone, the pose when the movement started
    std::vector<int> _segment;         // per bone, the keyframe whose display was applied last
    std::vector<PendingEvent> _events;
    MovementEventCallback _callback;
};

}  // namespace stage
