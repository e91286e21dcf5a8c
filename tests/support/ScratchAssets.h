#pragma once
// Scratch folders for tests, removed afterwards. A ScratchAssetRoot also serves as FileUtils'
// asset root (and, if asked, its writable folder) for its lifetime, then gives the previous
// settings back, so one test does not see another's files.

#include "io/FileUtils.h"
#include "io/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace stage::testsupport {

class ScratchFolder {
public:
    // A fresh "stage-<label>-XXXXXX" under the system's temporary folder; throws if none can be
    // made (the test then fails before it starts).
    explicit ScratchFolder(const std::string& label)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("stage-" + label + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder for " + label);
        _root = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(_root); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder itself, or a path inside it.
    std::string path(const std::string& relative = "") const { return relative.empty() ? _root : _root + "/" + relative; }

    // Writes a file, making its folders first; returns its full path.
    std::string writeFile(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path full = path(relative);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary);
        out << content;
        out.close();
        if (!out)
            ADD_FAILURE() << "cannot write " << full.string();
        return full.string();
    }
    std::string writeFile(const std::string& relative, const std::vector<uint8_t>& content) const
    {
        return writeFile(relative, std::string(content.begin(), content.end()));
    }
    std::string writePng(const std::string& relative, const Image& image) const
    {
        return writeFile(relative, image.encodePng());
    }

private:
    std::string _root;
};

class ScratchAssetRoot : public ScratchFolder {
public:
    // `searchPaths` are relative to the scratch folder; a non-empty `writableFolder` (also
    // relative to it) becomes FileUtils' writable path.
    ScratchAssetRoot(const std::string& label, const std::vector<std::string>& searchPaths,
                     const std::string& writableFolder = "")
        : ScratchFolder(label), _setsWritablePath(!writableFolder.empty())
    {
        FileUtils& files = FileUtils::getInstance();
        _savedRoot = files.getAssetRoot();
        _savedSearchPaths = files.getSearchPaths();
        files.setAssetRoot(path());
        files.setSearchPaths(searchPaths);
        if (_setsWritablePath)
            files.setWritablePath(path(writableFolder));
    }
    ~ScratchAssetRoot()
    {
        FileUtils& files = FileUtils::getInstance();
        files.setAssetRoot(_savedRoot);
        files.setSearchPaths(_savedSearchPaths);
        // Back to the default rather than the previous value: reading the previous one would
        // create the default folder on disk.
        if (_setsWritablePath)
            files.setWritablePath("");
    }

private:
    std::string _savedRoot;
    std::vector<std::string> _savedSearchPaths;
    bool _setsWritablePath;
};

}  // namespace stage::testsupport
