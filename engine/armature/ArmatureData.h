#pragma once
// What an armature export holds, as read from its ".ExportJson" file: the figures (bones with
// their display lists and skin placements) and their movements (keyframes per bone). Immutable
// once read; armatures share it, so unloading an export never pulls data from under a figure.
// The file format is described in assets/FORMATS.md (Armatures).

#include "armature/TweenEasing.h"
#include "core/Color.h"
#include "core/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stage {

// Where a display's picture sits in its bone's space (degrees clockwise, as node rotations).
struct SkinPlacement {
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    Vec2 anchor{0.5f, 0.5f};
};

struct DisplayData {
    // The sprite frame's name (from the export's sheets) or a picture file beside the export.
    std::string displayName;
    SkinPlacement skin;
};

struct BoneData {
    std::string name;
    std::string parentName;  // empty for a root bone
    int parentIndex = -1;    // always an earlier bone of the same armature
    // The rest pose, in the parent bone's space.
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    int zOrder = 0;
    int displayIndex = -1;  // shown at rest; -1 shows nothing
    std::vector<DisplayData> displays;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before their children
    // The asset folder of the export (with a trailing "/", or empty), where single pictures are.
    std::string folder;

    const BoneData* getBoneData(const std::string& boneName) const;
    int getBoneIndex(const std::string& boneName) const;  // -1 when absent
};

// One keyframe of a bone: offsets from the bone's rest pose (position and rotation added, scale
// multiplied), tweened towards the next keyframe with `easing` (null: held until the next one).
struct FrameData {
    int frame = 0;
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    std::optional<int> displayIndex;  // switched to when the keyframe is reached; -1 hides
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
    TweenFunction easing = nullptr;
};

struct MovementBoneData {
    int boneIndex = -1;
    std::vector<FrameData> frames;  // at least one, strictly increasing frame numbers
};

struct MovementData {
    std::string name;
    int duration = 0;    // in export frames
    bool loop = false;
    int durationTo = 0;  // export frames of blending in from the pose shown before
    std::vector<MovementBoneData> bones;
    // For each bone of the armature, the index of its track in `bones`, or -1.
    std::vector<int> trackOfBone;
};

struct AnimationData {
    std::string name;  // the armature's
    float frameRate = 24;
    std::vector<MovementData> movements;  // in the export's order

    const MovementData* getMovement(const std::string& movementName) const;
    std::vector<std::string> getMovementNames() const;
};

// Everything one export file brings.
struct ExportData {
    float frameRate = 24;
    std::vector<std::string> sheets;  // sprite-sheet JSON files, relative to the export's folder
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
    std::vector<std::shared_ptr<const AnimationData>> animations;  // one per armature, same order
};

}  // namespace stage
