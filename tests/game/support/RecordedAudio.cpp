/*
 * Puts a recording backend into the shared audio engine and reads back what it recorded.
 */
#include "RecordedAudio.h"

#include "audio/SimpleAudioEngine.h"

#include <memory>

RecordedAudio::RecordedAudio()
{
    auto backend = std::make_unique<stage::RecordingAudioBackend>();
    // The raw pointer is taken first, because the move below empties `backend`.
    _backend = backend.get();
    stage::SimpleAudioEngine::getInstance()->setBackend(std::move(backend));
}

RecordedAudio::~RecordedAudio() { stage::SimpleAudioEngine::end(); }

std::vector<stage::AudioCall> RecordedAudio::kinds() const
{
    std::vector<stage::AudioCall> kinds;
    for (const auto& record : _backend->records())
        kinds.push_back(record.kind);
    return kinds;
}
