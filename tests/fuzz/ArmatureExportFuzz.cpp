// The armature export reader on arbitrary text: it must refuse or accept without crashing, and
// what it accepts must hold the invariants the armature relies on (parents before children,
// tracks of existing bones, keyframes in order within the movement, display indices in range).

#include "armature/BonePose.h"
#include "armature/ExportReader.h"
#include "core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkMovement(const stage::ArmatureData& armature, const stage::MovementData& movement)
{
    check(movement.trackOfBone.size() == armature.bones.size());
    for (const stage::MovementBoneData& track : movement.bones) {
        check(track.boneIndex >= 0 && track.boneIndex < static_cast<int>(armature.bones.size()));
        check(!track.frames.empty());
        const int displays = static_cast<int>(armature.bones[track.boneIndex].displays.size());
        for (size_t i = 0; i < track.frames.size(); ++i) {
            const stage::FrameData& key = track.frames[i];
            check(key.frame >= 0 && key.frame <= movement.duration);
            check(i == 0 || key.frame > track.frames[i - 1].frame);
            check(!key.displayIndex || (*key.displayIndex >= -1 && *key.displayIndex < displays));
        }
        // Tweening anywhere in (and around) the movement stays within the track.
        for (float frame : {-1.0f, 0.0f, movement.duration * 0.37f, static_cast<float>(movement.duration), 1e9f}) {
            int segment = -1;
            stage::poseAt(track, frame, segment);
            check(segment >= 0 && segment < static_cast<int>(track.frames.size()));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    stage::setLogLevel(stage::LogLevel::Silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<stage::ExportData> exported = stage::ExportReader::read(text, "fuzz", "");
    if (!exported)
        return 0;
    check(exported->frameRate > 0);
    check(exported->animations.size() == exported->armatures.size());
    for (size_t a = 0; a < exported->armatures.size(); ++a) {
        const stage::ArmatureData& armature = *exported->armatures[a];
        for (size_t b = 0; b < armature.bones.size(); ++b) {
            const stage::BoneData& bone = armature.bones[b];
            check(bone.parentIndex < static_cast<int>(b));
            check(bone.displayIndex >= -1 && bone.displayIndex < static_cast<int>(bone.displays.size()));
        }
        for (const stage::MovementData& movement : exported->animations[a]->movements)
            checkMovement(armature, movement);
    }
    return 0;
}
