#pragma once

#include <vector>

#include "JsonNode.h"
#include "SoundModel.h"

namespace assetgen {

struct ParsedSound {
    SoundRecipe recipe;
    std::string inputHash;  // of the entry alone, so editing one sound leaves the others cached
};

// A sound effect file: {"sounds": [{"name", "length", "peak", "layers": [...]}]}.
std::vector<ParsedSound> parseSoundFile(const JsonNode& document);

// One layer; notes of a music track use the same keys as their instrument (see assets/README.md).
SoundLayer parseSoundLayer(const JsonNode& node, SoundLayer layer = {});

// A voice file: {"voice", "speed", "pitch", "lines": [{"name", "text"}]}.
std::vector<VoiceRecipe> parseVoiceFile(const JsonNode& document);

}  // namespace assetgen
