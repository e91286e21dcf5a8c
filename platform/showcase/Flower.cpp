/*
 * Assembles the flower in three steps that must keep their order: paint the four pictures into the
 * frame cache, write the armature export to disk and load it, then create the armature and start
 * its movement. The names are the link between them: a display in the export finds its picture by
 * frame name, and the armature is created by the name given inside the export.
 */
#include "showcase/Flower.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "io/FileUtils.h"
#include "showcase/PaintedFrames.h"
#include "showcase/Pictures.h"

#include <string>

namespace festoria::showcase {

namespace {

// Ends in a slash because the full path is made by plain joining.
constexpr char kFolder[] = "showcase/";
constexpr char kExportFile[] = "flower.ExportJson";

// The stem's foot is the figure's origin; the leaves and the blossom hang on the stem, the face
// on the blossom. Every track ends on a copy of its first keyframe, so the loop has no seam.
constexpr char kExport[] = R"({
  "frameRate": 24,
  "armatures": [{
    "name": "showcaseFlower",
    "bones": [
      {"name": "stem", "z": 0, "displays": [{"name": "showcase/stem", "anchorY": 0.02}]},
      {"name": "leafRight", "parent": "stem", "y": 55, "z": -1, "rotation": -25,
       "displays": [{"name": "showcase/leaf", "anchorX": 0.06}]},
      {"name": "leafLeft", "parent": "stem", "y": 90, "z": -1, "rotation": 205,
       "displays": [{"name": "showcase/leaf", "anchorX": 0.06}]},
      {"name": "blossom", "parent": "stem", "y": 165, "z": 1, "displays": [{"name": "showcase/petals"}]},
      {"name": "face", "parent": "blossom", "z": 2, "displays": [{"name": "showcase/blossomFace"}]}
    ]
  }],
  "animations": [{
    "armature": "showcaseFlower",
    "movements": [{"name": "wave", "duration": 48, "loop": true, "tweenEasing": "sineInOut", "bones": {
      "stem": [{"frame": 0, "rotation": -5}, {"frame": 24, "rotation": 5}, {"frame": 48, "rotation": -5}],
      "leafRight": [{"frame": 0}, {"frame": 12, "rotation": -16}, {"frame": 24}, {"frame": 36, "rotation": -16}, {"frame": 48}],
      "leafLeft": [{"frame": 0}, {"frame": 12, "rotation": 16}, {"frame": 24}, {"frame": 36, "rotation": 16}, {"frame": 48}],
      "blossom": [{"frame": 0, "rotation": 8}, {"frame": 24, "rotation": -8}, {"frame": 48, "rotation": 8}],
      "face": [{"frame": 0}, {"frame": 12, "scaleX": 1.1, "scaleY": 1.1}, {"frame": 24}, {"frame": 36, "scaleX": 1.1, "scaleY": 1.1},
               {"frame": 48}]
    }}]
  }]
})";

// The export's full path once written; empty when the writable folder refuses it.
std::string writeExport()
{
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    const std::string folder = files.getWritablePath() + kFolder;
    const std::string path = folder + kExportFile;
    // The folder comes first, as the file is written into it; if it can't be made, the write is
    // not tried.
    if (!files.createDirectory(folder) || !files.writeStringToFile(kExport, path))
        return {};
    return path;
}

}  // namespace

stage::Armature* createFlower(float scale)
{
    // Registered before the armature exists, because its bones look these frames up by name.
    addPaintedFrame("showcase/stem", paintStem(scale), scale);
    // One leaf picture serves both sides: the right bone turns it by -25 degrees, the left by 205,
    // which is 180 + 25, so the two point outwards at the same slope.
    addPaintedFrame("showcase/leaf", paintLeaf(scale), scale);
    addPaintedFrame("showcase/petals", paintPetals(scale), scale);
    addPaintedFrame("showcase/blossomFace", paintBlossomFace(scale), scale);
    const std::string path = writeExport();
    if (path.empty() || !stage::ArmatureDataManager::getInstance()->addArmatureFileInfo(path))
        return nullptr;
    stage::Armature* flower = stage::Armature::create("showcaseFlower");
    // One round is 48 frames at 24 a second, so two seconds. A failed create skips this and is
    // passed on as null.
    if (flower)
        flower->getAnimation()->play("wave");
    return flower;
}

}  // namespace festoria::showcase
