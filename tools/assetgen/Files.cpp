/*
 * Reads, writes and lists files for the generator. Writing builds on reading: the old content is
 * compared first, and only a difference leads to a new temporary file that is renamed into place.
 * Failures to read or write surface as exceptions naming the path, except in readFile, which
 * returns nullopt when the file cannot be opened.
 */
#include "Files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace assetgen {

std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file inserts nothing, and the result is an empty string rather than nullopt.
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

std::string readFileOrThrow(const fs::path& path)
{
    auto bytes = readFile(path);
    if (!bytes)
        throw std::runtime_error(path.string() + ": cannot be read");
    return std::move(*bytes);
}

bool writeFileIfChanged(const fs::path& path, const std::string& bytes)
{
    if (auto old = readFile(path); old && *old == bytes)
        return false;
    fs::create_directories(path.parent_path());
    // The process id keeps two generators on one folder from sharing a temporary file.
    fs::path temporary = path;
    // Staying in the target's folder keeps the rename within one file system.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out write errors, such as a full disk, before the old file is
        // replaced.
        if (!out.flush())
            throw std::runtime_error(path.string() + ": cannot be written");
    }
    fs::rename(temporary, path);
    return true;
}

std::vector<std::string> listFilesBelow(const fs::path& root)
{
    std::vector<std::string> files;
    if (!fs::is_directory(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace assetgen
