/*
 * Loads armature exports once per full path and indexes their figures and movements by armature
 * name. Adding resolves the path, parses the text and only then records the export, its sheets and
 * its names; removing undoes this but spares whatever another loaded export still needs. _exports
 * owns the record of what is loaded, while _armatures and _animations hold the current provider of
 * each name and have to change together.
 */
#include "armature/ArmatureDataManager.h"

#include "armature/ExportReader.h"
#include "core/Log.h"
#include "io/FileUtils.h"
#include "scene/SpriteFrameCache.h"

#include <algorithm>

namespace stage {

namespace {

ArmatureDataManager* g_instance = nullptr;

std::string folderOf(const std::string& path)
{
    // Keeps the slash, so "ui/hero.ExportJson" gives "ui/" and a file name can be appended
    // directly; a path without a slash gives an empty folder.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance()
{
    if (!g_instance)
        g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance()
{
    // The next getInstance() starts with an empty store. Sprite frames loaded for the exports are
    // not taken out of the frame cache here.
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        STAGE_LOG_WARN("armature export %s not found", path.c_str());
        return false;
    }
    // Keyed by full path, so two spellings that resolve to the same file load it once. givenPath
    // keeps the spelling used first.
    if (_exports.count(fullPath))
        return true;
    std::optional<std::string> text = FileUtils::getInstance().getStringFromFile(fullPath);
    if (!text) {
        STAGE_LOG_WARN("armature export %s cannot be read", path.c_str());
        return false;
    }
    const std::string folder = folderOf(path);
    std::optional<ExportData> data = ExportReader::read(*text, path, folder);
    if (!data)
        return false;

    // The entry is created only after parsing succeeded, so a refused file does not count as
    // loaded.
    LoadedExport& loaded = _exports[fullPath];
    loaded.givenPath = path;
    loaded.data = std::move(*data);
    for (const std::string& sheet : loaded.data.sheets) {
        // A missing sheet leaves its displays blank; the export itself is still good.
        if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folder + sheet))
            loaded.sheets.push_back(folder + sheet);
    }
    // Armatures and animations are parallel lists, so one index serves both. Assigning replaces
    // the provider of a name that an earlier export brought.
    for (size_t i = 0; i < loaded.data.armatures.size(); ++i) {
        _armatures[loaded.data.armatures[i]->name] = loaded.data.armatures[i];
        _animations[loaded.data.animations[i]->name] = loaded.data.animations[i];
    }
    return true;
}

std::string ArmatureDataManager::findExportKey(const std::string& path) const
{
    // Tries the path as a full path, then as it was given, and resolves it through the search
    // paths last. The given spelling is therefore still found if it no longer resolves to the same
    // file.
    if (_exports.count(path))
        return path;
    for (const auto& [fullPath, loaded] : _exports)
        if (loaded.givenPath == path)
            return fullPath;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    return _exports.count(fullPath) ? fullPath : std::string();
}

bool ArmatureDataManager::isSheetListedByAnother(const std::string& sheet, const LoadedExport& except) const
{
    // The export being removed is still in the map at this point, so it is skipped by address.
    // Sheets match by folder plus name, the form stored when they were added.
    for (const auto& [fullPath, loaded] : _exports)
        if (&loaded != &except && std::count(loaded.sheets.begin(), loaded.sheets.end(), sheet))
            return true;
    return false;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path)
{
    // An export that is not loaded yields an empty key, which addArmatureFileInfo() never stores,
    // so the lookup ends at end().
    auto found = _exports.find(findExportKey(path));
    if (found == _exports.end())
        return;
    const LoadedExport& doomed = found->second;
    for (const std::string& sheet : doomed.sheets)
        if (!isSheetListedByAnother(sheet, doomed))
            SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    // Only the names this export still provides go; a later export's replacement stays, and
    // another loaded export with the same name takes over.
    std::vector<std::string> names;
    // Comparing the shared pointers tells whether this export is still the provider; an equal name
    // alone would also match a later replacement.
    for (const auto& armature : doomed.data.armatures)
        if (_armatures[armature->name] == armature)
            names.push_back(armature->name);
    // doomed refers into this entry and dangles from here on, which is why the sheets and names
    // are handled first.
    _exports.erase(found);
    for (const std::string& name : names) {
        _armatures.erase(name);
        _animations.erase(name);
        for (const auto& [fullPath, loaded] : _exports)
            for (size_t i = 0; i < loaded.data.armatures.size(); ++i)
                if (loaded.data.armatures[i]->name == name) {
                    // Each match overwrites the one before, so if several exports have the name,
                    // the one whose full path sorts last provides it.
                    _armatures[name] = loaded.data.armatures[i];
                    _animations[name] = loaded.data.animations[i];
                }
    }
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& path) const
{
    return !findExportKey(path).empty();
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::findArmatureData(const std::string& name) const
{
    auto found = _armatures.find(name);
    return found == _armatures.end() ? nullptr : found->second;
}

std::shared_ptr<const AnimationData> ArmatureDataManager::findAnimationData(const std::string& name) const
{
    auto found = _animations.find(name);
    return found == _animations.end() ? nullptr : found->second;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const
{
    // The temporary shared pointer ends with this call, so the raw pointer lasts only while the
    // store or a figure holds the data. Use findArmatureData() to keep it longer.
    return findArmatureData(name).get();
}

const AnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const
{
    return findAnimationData(name).get();
}

}  // namespace stage
