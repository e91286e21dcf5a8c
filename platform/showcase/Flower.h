#pragma once
// A smiling flower of five bones that sways and waves its leaves: an armature whose export is
// written in code. The armature data store reads exports from files only, so the export is
// written into the writable folder ("showcase/flower.ExportJson") and loaded from there; its
// pictures are painted frames.

namespace stage {
class Armature;
}

namespace festoria::showcase {

// Playing its looped movement; null when the export cannot be written or read.
stage::Armature* createFlower(float scale);

}  // namespace festoria::showcase
