#pragma once
// The armature data store: exports loaded by path, their figures and movements by armature name.
// Loading an export also loads the sprite sheets it lists into the SpriteFrameCache; removing it
// takes those frames out again unless another loaded export lists the same sheet.

#include "armature/ArmatureData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    // Forgets every export (tests call this between cases).
    static void destroyInstance();

    // An asset path (through the search paths) or an absolute path. Loading an export again does
    // nothing. A later export's armature of the same name replaces the earlier one. False (with a
    // log line) when the file is missing or refused; nothing of it is kept then.
    bool addArmatureFileInfo(const std::string& path);
    // By the path as it was given or by its full path; an export not loaded is ignored.
    void removeArmatureFileInfo(const std::string& path);
    bool isArmatureFileLoaded(const std::string& path) const;

    // Null when no loaded export has that armature. Armatures keep their data alive themselves.
    const ArmatureData* getArmatureData(const std::string& name) const;
    const AnimationData* getAnimationData(const std::string& name) const;
    std::shared_ptr<const ArmatureData> findArmatureData(const std::string& name) const;
    std::shared_ptr<const AnimationData> findAnimationData(const std::string& name) const;

private:
    ArmatureDataManager() = default;

    struct LoadedExport {
        std::string givenPath;
        std::vector<std::string> sheets;  // as the frame cache knows them
        ExportData data;
    };
    // The full path under which an export given by either path is kept; empty when not loaded.
    std::string findExportKey(const std::string& path) const;
    bool isSheetListedByAnother(const std::string& sheet, const LoadedExport& except) const;

    std::map<std::string, LoadedExport> _exports;  // by full path
    std::map<std::string, std::shared_ptr<const ArmatureData>> _armatures;
    std::map<std::string, std::shared_ptr<const AnimationData>> _animations;
};

}  // namespace stage
