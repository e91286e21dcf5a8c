#pragma once

#include <string>

#include "PictureModel.h"

namespace assetgen {

// Draws a recipe and returns the PNG file's bytes (no time stamps: the same recipe gives the
// same bytes).
std::string renderPicturePng(const PictureRecipe& recipe);

}  // namespace assetgen
