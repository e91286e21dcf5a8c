#include "session/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace festoria {

std::string findAssetRoot()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const fs::path folder = executable.parent_path();
    // A pack is complete once its manifest is written, so a half-built one is not taken.
    for (const fs::path& candidate : {folder.parent_path() / "Resources", folder.parent_path() / "share/festoria/Resources"})
        if (fs::is_regular_file(candidate / "assetpack.json", error))
            return candidate.string();
    return {};
}

}  // namespace festoria
