#pragma once

#include <filesystem>
#include <string>

namespace assetgen {

struct PackOptions {
    std::filesystem::path source;        // the assets/ folder
    std::filesystem::path output;        // the pack root (<build>/Resources)
    std::filesystem::path contactSheet;  // optional: a preview of every picture
    unsigned threads = 0;                // 0 = one per core
};

// Builds the pack: checks every recipe first, makes what changed, removes what no recipe makes
// any more, and writes the manifest last. Returns the process exit code.
int buildPack(const PackOptions& options);

}  // namespace assetgen
