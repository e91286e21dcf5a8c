#pragma once
// Finding and reading sound files for both backends, with the one log line a failure gets.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stage {

// The full path of an audio asset, or "" (logged) when it is found nowhere.
std::string resolveAudioAsset(const std::string& path);
// The bytes of a resolved file, or nullopt (logged) when it cannot be read.
std::optional<std::vector<uint8_t>> readAudioFile(const std::string& fullPath);
// Logs that a found file could not be decoded; `why` may be empty.
void logUndecodableAudio(const std::string& path, const char* why);

}  // namespace stage
