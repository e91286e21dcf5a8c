#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

// The pack's list of files: for each, the hash of everything it was made from and the hash of
// its bytes. Written last, so a pack without it is not complete; read back as the content cache
// that lets an unchanged recipe keep its file.
struct ManifestEntry {
    std::string input;
    std::string content;
};

using Manifest = std::map<std::string, ManifestEntry>;

constexpr const char* kManifestName = "assetpack.json";

// An unreadable or damaged manifest reads as empty: everything is made again.
Manifest loadManifest(const std::filesystem::path& file);
std::string manifestText(const Manifest& manifest);

}  // namespace assetgen
