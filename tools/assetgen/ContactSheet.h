#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// One PNG showing every picture of the pack, scaled into a grid on a checker board (so soft
// edges and transparency show), each with its file name; for reviewing the art at a glance.
void writeContactSheet(const std::filesystem::path& packRoot, const std::vector<std::string>& pictures,
                       const std::vector<std::string>& fontFiles, const std::filesystem::path& sheet);

}  // namespace assetgen
