#pragma once
// Asset and writable-folder file access. Asset paths are looked up under each search path in
// order, then under the asset root itself. Absolute paths are used as they are.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

class FileUtils {
public:
    static FileUtils& getInstance();

    // The folder that holds the asset pack; search paths are relative to it.
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return _assetRoot; }
    // Replaces the search paths ("artbase/", "android/"). Relative entries are under the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of an asset, or "" when it is found nowhere. The name is joined to each search
    // path as given. Results are cached until the search paths or the root change.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;       // asset path or absolute path
    bool isDirectoryExist(const std::string& dirPath) const;  // asset path or absolute path

    // The writable folder, with a trailing "/"; created on first use.
    // Default: $XDG_DATA_HOME/festoria/ (or ~/.local/share/festoria/); setting "" restores it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;
    // Atomic: writes a temporary file beside the target, syncs it, renames it over the target.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool createDirectory(const std::string& fullPath) const;  // with parents, mode 0755
    bool removeFile(const std::string& fullPath) const;
    // Names of the regular files in a folder (asset path or absolute), sorted; symbolic links are
    // neither followed nor listed.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

private:
    FileUtils();
    // The first existing candidate (a regular file or a folder, as asked) for an asset name.
    std::string findAsset(const std::string& name, bool wantDirectory) const;
    std::vector<std::string> candidateFolders() const;

    std::string _assetRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    mutable bool _writablePathCreated = false;
    mutable std::mutex _mutex;  // image loading may resolve paths from worker threads
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

}  // namespace stage
