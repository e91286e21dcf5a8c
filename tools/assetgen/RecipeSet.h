#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "AssetJob.h"

namespace assetgen {

struct RecipeSet {
    std::vector<AssetJob> jobs;
    std::vector<std::string> errors;  // each names its file
    std::vector<std::string> fontFiles;  // files on this machine the pictures' texts may use
};

// Reads every source below `sourceDir` (style.json, fonts.json, pictures/, sounds/, music/,
// voices/, layouts/, files/) and turns it into jobs, checking everything before anything is
// made. `generator` is a hash of the generator itself: a new generator makes everything again.
RecipeSet readRecipes(const std::filesystem::path& sourceDir, const std::string& generator);

}  // namespace assetgen
