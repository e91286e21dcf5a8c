#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Mono MP3 at 44.1 kHz, constant 96 kbit/s, with a LAME info frame (so players that honour it
// skip the encoder's delay and padding and loops stay gapless) and no ID3 tag. The settings are
// fixed, so the same samples always give the same bytes.
std::string encodeMp3(const std::vector<float>& samples, int sampleRate);

}  // namespace assetgen
