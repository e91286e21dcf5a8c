#pragma once

#include <string>
#include <vector>

#include "SoundModel.h"

namespace assetgen {

struct SpokenLine {
    std::vector<float> samples;
    int sampleRate = kSampleRate;
};

// How voice lines will be made on this machine: "espeak-ng <path>" or "chirp". Part of the
// content cache's key, so lines are spoken again once espeak-ng appears.
std::string voiceEngine();

// Speaks through espeak-ng (run with an argument list, never a shell) when it is installed,
// otherwise makes a cheerful chirp with one note per syllable, so the pack always builds.
SpokenLine speakLine(const VoiceRecipe& recipe);

}  // namespace assetgen
