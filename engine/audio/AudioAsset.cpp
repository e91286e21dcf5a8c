/*
 * Finds and loads sound files; the full path from resolveAudioAsset is what readAudioFile takes.
 */
#include "audio/AudioAsset.h"

#include "core/Log.h"
#include "io/FileUtils.h"

namespace stage {

std::string resolveAudioAsset(const std::string& path)
{
    // An empty path skips the lookup and is reported like a missing file.
    std::string fullPath = path.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty())
        STAGE_LOG_WARN("audio: no such file '%s'", path.c_str());
    return fullPath;
}

std::optional<std::vector<uint8_t>> readAudioFile(const std::string& fullPath)
{
    auto bytes = FileUtils::getInstance().getDataFromFile(fullPath);
    if (!bytes)
        STAGE_LOG_WARN("audio: cannot read '%s'", fullPath.c_str());
    return bytes;
}

void logUndecodableAudio(const std::string& path, const char* why)
{
    // Null and "" both select the shorter line, which has no dangling colon.
    if (why && *why)
        STAGE_LOG_WARN("audio: cannot decode '%s': %s", path.c_str(), why);
    else
        STAGE_LOG_WARN("audio: cannot decode '%s'", path.c_str());
}

}  // namespace stage
