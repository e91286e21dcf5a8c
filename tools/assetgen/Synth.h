#pragma once

#include <vector>

#include "SoundModel.h"

namespace assetgen {

// Mono samples at kSampleRate, normalised to the recipe's peak.
std::vector<float> renderSound(const SoundRecipe& recipe);

// Scales so the loudest sample is `peak`; short fades at both ends unless the sound loops.
void normalise(std::vector<float>& samples, double peak, bool loops);

}  // namespace assetgen
