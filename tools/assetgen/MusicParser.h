#pragma once

#include "JsonNode.h"
#include "SoundModel.h"

namespace assetgen {

// A music loop: instruments (sound layers without pitch and timing) and tracks written as notes
// ("E5/1 G5/0.5 r/0.5 |") or chords ("C/3 Am/3 |") with a per-beat pattern. Bars are checked
// against the metre and every track must last as long as the first: the result loops seamlessly.
SoundRecipe parseMusicFile(const JsonNode& document);

// MIDI-style note number of "C4", "F#5", "Bb3" (C4 = 60); nullopt when it is not a note name.
std::optional<int> noteNumber(const std::string& name);

}  // namespace assetgen
