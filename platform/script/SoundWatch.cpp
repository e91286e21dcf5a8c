/*
 * Reads the call log of the audio engine's recording backend to tell which effects were started
 * and which music plays. Every query goes through recorder(), which sets the index _seen back to 0
 * when the backend has changed; effectsSinceLastHeld reads from that index without moving it, and
 * markHeld moves it to the end of the log.
 */
#include "script/SoundWatch.h"

#include "audio/RecordingAudioBackend.h"
#include "audio/SimpleAudioEngine.h"

#include <memory>

namespace festoria::script {

void SoundWatch::install()
{
    stage::SimpleAudioEngine::getInstance()->setBackend(std::make_unique<stage::RecordingAudioBackend>());
    // A new backend may sit at an address watched before, so clearing _watched makes sure
    // recorder() resets _seen.
    _watched = nullptr;
    recorder();
}

stage::RecordingAudioBackend* SoundWatch::recorder()
{
    stage::AudioBackend& backend = stage::SimpleAudioEngine::getInstance()->getBackend();
    auto* recording = dynamic_cast<stage::RecordingAudioBackend*>(&backend);
    if (&backend != _watched) {
        _watched = &backend;
        _seen = 0;
    }
    return recording;
}

std::optional<std::vector<std::string>> SoundWatch::effectsSinceLastHeld()
{
    const stage::RecordingAudioBackend* recording = recorder();
    if (!recording)
        return std::nullopt;
    std::vector<std::string> started;
    const auto& records = recording->records();
    for (size_t i = _seen; i < records.size(); ++i)
        if (records[i].kind == stage::AudioCall::PlayEffect)
            started.push_back(records[i].path);
    return started;
}

void SoundWatch::markHeld()
{
    if (const stage::RecordingAudioBackend* recording = recorder())
        _seen = recording->records().size();
}

std::optional<std::string> SoundWatch::musicPlaying()
{
    const stage::RecordingAudioBackend* recording = recorder();
    if (!recording)
        return std::nullopt;
    return recording->musicPath();
}

}  // namespace festoria::script
