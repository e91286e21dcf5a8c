#pragma once
// A bone's pose as movements set it: offsets from the bone's rest pose (position and rotation
// added, scale multiplied) and a tint. Keyframes are tweened into poses here.

#include "armature/ArmatureData.h"

namespace stage {

struct BonePose {
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
    float red = 255, green = 255, blue = 255;

    static BonePose of(const FrameData& frame);
    // `t` 0 gives `from`, 1 gives `to`.
    static BonePose lerp(const BonePose& from, const BonePose& to, float t);
};

// The pose of a track at `frame` (export frames, fractions between them): the last keyframe at or
// before it tweened towards the next one; before the first keyframe the first, after the last
// the last. `segment` becomes the index of that keyframe (0 before the first).
BonePose poseAt(const MovementBoneData& track, float frame, int& segment);

}  // namespace stage
