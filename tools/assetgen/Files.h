#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path);
std::string readFileOrThrow(const fs::path& path);

// Writes through a temporary file and a rename, so a reader never sees half a file. Leaves an
// existing file untouched (and its time stamp too) when it already holds these bytes.
// Returns whether the file was written.
bool writeFileIfChanged(const fs::path& path, const std::string& bytes);

// Regular files below `root`, as paths relative to it with '/' separators, sorted.
std::vector<std::string> listFilesBelow(const fs::path& root);

}  // namespace assetgen
