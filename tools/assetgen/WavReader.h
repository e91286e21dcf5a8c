#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Mono samples of a 16-bit PCM RIFF/WAVE file (channels are averaged); throws
// std::runtime_error on anything else.
std::vector<float> decodeWav(const std::string& bytes, int& sampleRate);

}  // namespace assetgen
