/*
 * Turns elapsed seconds into bone poses for the current movement and queues events along the way.
 * Starting a movement resets the clocks, records the poses to blend from and applies the first
 * pose; each update() then advances the time, applies the pose and delivers what was queued. The
 * per-bone vectors _blendFrom and _segment are indexed like the armature's bones and are sized
 * when a movement starts, so start() has to come before applyPose().
 */
#include "armature/ArmatureAnimation.h"

#include "armature/Armature.h"
#include "armature/Bone.h"
#include "core/Log.h"
#include "time/FrameTime.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// A looped movement runs at most this many rounds in one frame step, however fast it is played.
constexpr int kMaxRoundsPerStep = 1000;

}  // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature, std::shared_ptr<const AnimationData> data)
    : _armature(armature), _data(std::move(data))
{
}

void ArmatureAnimation::play(const std::string& movementID, int durationTo, int loop)
{
    const MovementData* movement = _data->getMovement(movementID);
    if (!movement) {
        STAGE_LOG_WARN("armature %s has no movement %s", _armature.getName().c_str(), movementID.c_str());
        return;
    }
    start(*movement, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop)
{
    if (index < 0 || index >= getMovementCount()) {
        STAGE_LOG_WARN("armature %s has no movement number %d", _armature.getName().c_str(), index);
        return;
    }
    start(_data->movements[index], durationTo, loop);
}

void ArmatureAnimation::start(const MovementData& movement, int durationTo, int loop)
{
    const std::vector<Bone*>& bones = _armature.getBones();
    _movement = &movement;
    _movementID = movement.name;
    _loop = loop < 0 ? movement.loop : loop > 0;
    _playing = true;
    _paused = false;
    _complete = false;
    _elapsed = 0;
    _blendElapsed = 0;
    // Blend length in seconds: 6 export frames at a frame rate of 24 give 0.25, so the weight in
    // applyPose() is 0.5 after 0.125 seconds.
    _blendSeconds = (durationTo < 0 ? movement.durationTo : durationTo) / static_cast<double>(_data->frameRate);
    _blendFrom.clear();
    // Taken before applyPose() overwrites the poses. If a blend was still running, the new one
    // starts from its intermediate pose.
    for (const Bone* bone : bones)
        _blendFrom.push_back(bone->getTweenPose());
    // No keyframe has index -1, so the next applyPose() applies the display of the keyframe it
    // lands on, even when the same movement is replayed.
    _segment.assign(bones.size(), -1);
    applyPose();
    _armature.refreshContentBox();
    _events.push_back({MovementEventType::START, _movementID});
}

int ArmatureAnimation::getCurrentFrameIndex() const
{
    // The tolerance keeps a product that rounding left just under a whole frame, such as
    // 2.9999999, from being floored to the frame before.
    return static_cast<int>(std::floor(_elapsed * _data->frameRate + kTimeTolerance));
}

void ArmatureAnimation::update(float delta)
{
    if (_movement && _playing && !_paused)
        advance(static_cast<double>(delta) * _speedScale);
    // Runs even when no time passes, so a START queued by play() still goes out if stop() follows
    // at once.
    deliverEvents();
}

void ArmatureAnimation::advance(double seconds)
{
    _elapsed += seconds;
    _blendElapsed += seconds;
    const double round = roundSeconds();
    if (hasReached(_elapsed, round)) {
        if (!_loop) {
            // Time beyond the end is dropped, so the last pose is held exactly.
            _elapsed = round;
            _playing = false;
            _complete = true;
            _events.push_back({MovementEventType::COMPLETE, _movementID});
        } else {
            int rounds = 0;
            do {
                // Time left over carries into the next round: with a 1-second round, 2.5 seconds
                // queue two LOOP_COMPLETE events and continue at 0.5. A movement of zero length
                // stays at 0 and queues one event per step.
                _elapsed = round > 0 ? std::max(0.0, _elapsed - round) : 0;
                _events.push_back({MovementEventType::LOOP_COMPLETE, _movementID});
            } while (round > 0 && hasReached(_elapsed, round) && ++rounds < kMaxRoundsPerStep);
            // When the round limit stops the loop early, the remaining time is cut to one round so
            // that the pose stays within the movement.
            _elapsed = std::min(_elapsed, round);
        }
    }
    applyPose();
}

void ArmatureAnimation::applyPose()
{
    const std::vector<Bone*>& bones = _armature.getBones();
    const float frame = static_cast<float>(_elapsed * _data->frameRate);
    const float blend = _blendSeconds > 0 ? static_cast<float>(std::min(1.0, _blendElapsed / _blendSeconds)) : 1.0f;
    for (size_t i = 0; i < bones.size(); ++i) {
        // trackOfBone needs an entry for each armature bone, in the order of getBones().
        const int track = _movement->trackOfBone[i];
        BonePose pose;  // bones the movement does not move go back to rest
        if (track >= 0) {
            const MovementBoneData& keys = _movement->bones[track];
            int segment = 0;
            pose = poseAt(keys, frame, segment);
            // A display is switched only on arrival at a different keyframe, so one set on the
            // bone by other code stays until then. A keyframe without a displayIndex leaves the
            // display alone.
            if (segment != _segment[i]) {
                _segment[i] = segment;
                if (keys.frames[segment].displayIndex)
                    bones[i]->getDisplayManager()->changeDisplayFromMovement(*keys.frames[segment].displayIndex);
            }
        }
        bones[i]->setTweenPose(blend < 1 ? BonePose::lerp(_blendFrom[i], pose, blend) : pose);
    }
}

void ArmatureAnimation::deliverEvents()
{
    if (_events.empty())
        return;
    std::vector<PendingEvent> events;
    // Swapping first means that a play() inside a callback queues into the emptied _events, for
    // the next step, and does not disturb this loop.
    events.swap(_events);
    for (const PendingEvent& event : events) {
        // Copied: the callback may replace itself.
        MovementEventCallback callback = _callback;
        if (callback)
            callback(&_armature, event.type, event.movementID);
    }
}

}  // namespace stage
