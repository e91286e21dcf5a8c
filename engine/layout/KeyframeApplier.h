#pragma once
// Puts a track's value at a frame onto its node: eased between keyframes for numbers, the
// keyframe in force for steps (visibility, pictures).

#include "layout/TimelineData.h"

namespace stage {

class Node;

// The keyframe in force at `frame` (the last at or before it), or -1 before the first.
int keyframeIndexAt(const TimelineTrack& track, int frame);
// The value changes from frame to frame after keyframe `index` (it eases towards the next one).
bool isEasedSegment(const TimelineTrack& track, int index);
// `index` is keyframeIndexAt(track, frame), at least 0. Event tracks change nothing.
void applyKeyframes(const TimelineTrack& track, int index, int frame, Node& node);

}  // namespace stage
