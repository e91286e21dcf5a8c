/*
 * Settles on the given folder as it stands, or makes a temporary one and deletes it with its
 * contents on destruction.
 */
#include "script/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace festoria::script {

DataFolder::DataFolder(const std::string& asked)
{
    if (!asked.empty()) {
        _path = asked;
        return;
    }
    std::error_code error;
    // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
    // string; afterwards it holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "festoria-script-XXXXXX").string();
    if (error || !mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary data folder: " + std::string(std::strerror(errno)));
    _path = pattern;
    _temporary = true;
}

DataFolder::~DataFolder()
{
    if (!_temporary)
        return;
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace festoria::script
