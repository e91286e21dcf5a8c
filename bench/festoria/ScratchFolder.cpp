/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction; a failed creation throws, while errors during removal are dropped.
 */
#include "ScratchFolder.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <system_error>

namespace festoria_bench {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "festoria-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    _path = pattern + "/";
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace festoria_bench
