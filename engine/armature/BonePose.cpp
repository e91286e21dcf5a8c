/*
 * Turns keyframes into poses. A binary search finds the two keyframes around the asked frame, and
 * their poses are mixed by the eased progress between them. Tints are kept as floats so that
 * mixing loses no fractions.
 */
#include "armature/BonePose.h"

#include <algorithm>

namespace stage {

BonePose BonePose::of(const FrameData& frame)
{
    return {frame.position, frame.rotation, frame.scaleX, frame.scaleY, static_cast<float>(frame.opacity),
            static_cast<float>(frame.color.r), static_cast<float>(frame.color.g), static_cast<float>(frame.color.b)};
}

BonePose BonePose::lerp(const BonePose& from, const BonePose& to, float t)
{
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {from.position.lerp(to.position, t), mix(from.rotation, to.rotation), mix(from.scaleX, to.scaleX),
            mix(from.scaleY, to.scaleY), mix(from.opacity, to.opacity), mix(from.red, to.red),
            mix(from.green, to.green), mix(from.blue, to.blue)};
}

BonePose poseAt(const MovementBoneData& track, float frame, int& segment)
{
    // The track must hold at least one keyframe, in strictly ascending order; the export reader
    // refuses others.
    const std::vector<FrameData>& frames = track.frames;
    // The first keyframe after `frame`; the one before it is the segment's start.
    auto next = std::upper_bound(frames.begin(), frames.end(), frame,
                                 [](float f, const FrameData& key) { return f < static_cast<float>(key.frame); });
    if (next == frames.begin()) {
        segment = 0;
        return BonePose::of(frames.front());
    }
    segment = static_cast<int>(next - frames.begin()) - 1;
    const FrameData& from = frames[segment];
    if (next == frames.end() || !from.easing)
        return BonePose::of(from);
    // With keys at 10 and 20, frame 15 gives 0.5. Strict order keeps the divisor above 0.
    const float progress = (frame - static_cast<float>(from.frame)) / static_cast<float>(next->frame - from.frame);
    return BonePose::lerp(BonePose::of(from), BonePose::of(*next), from.easing(progress));
}

}  // namespace stage
