#pragma once
// The audio engine over a fresh recording backend for one test; the engine starts afresh afterwards.

#include "audio/RecordingAudioBackend.h"

#include <vector>

class RecordedAudio {
public:
    RecordedAudio();
    ~RecordedAudio();

    stage::RecordingAudioBackend& backend() { return *_backend; }
    const stage::RecordingAudioBackend& backend() const { return *_backend; }
    // The kinds of the calls recorded so far, in order.
    std::vector<stage::AudioCall> kinds() const;

private:
    stage::RecordingAudioBackend* _backend;
};
