#pragma once
// A scratch folder per test, removed afterwards, and small file helpers.

#include "ScratchAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace stage::testing {

class ScratchFolder : public testsupport::ScratchFolder {
public:
    ScratchFolder() : testsupport::ScratchFolder("io") {}

    // The io tests' name for writeFile (text or bytes).
    template <class Content>
    std::string write(const std::string& relative, const Content& content) const
    {
        return writeFile(relative, content);
    }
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
