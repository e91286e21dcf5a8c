#pragma once
// A scratch folder per test, removed afterwards, and small file helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace stage::testing {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stage-io-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a scratch folder";
        _root = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(_root); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& relative = "") const { return relative.empty() ? _root : _root + "/" + relative; }

    // Writes a file, making its folders first; returns its full path.
    std::string write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path full = path(relative);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }
    std::string write(const std::string& relative, const std::vector<uint8_t>& content) const
    {
        return write(relative, std::string(content.begin(), content.end()));
    }

private:
    std::string _root;
};

inline std::string readText(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool exists(const std::string& fullPath)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(fullPath, ignored));
}

}  // namespace stage::testing
