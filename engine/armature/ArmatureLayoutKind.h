#pragma once
// The layout node kind "Armature": a figure placed in a layout document, its export loaded into
// the armature data store as the layout is read.
//
//     {"type": "Armature", "name": "currentModle", "file": "PNG/poseacg/Export/poseacg/poseacg.ExportJson",
//      "armature": "poseacg", "animation": "8", "loop": true, "position": [320, 400]}
//
// "file" is required. "armature" defaults to the file's name without its folder and extension.
// "animation" (optional) is played at once, looping as "loop" says (default: as the movement
// says). The common node properties apply as to any node; size and anchor follow the figure.

namespace stage {

class LayoutNodeFactory;

// The layout reader registers it with its built-in kinds.
void registerArmatureNodeKind(LayoutNodeFactory& factory);

}  // namespace stage
