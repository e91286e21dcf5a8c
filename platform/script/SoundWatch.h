#pragma once
// What the sound output has done, as the `sound` and `music` checks see it. The runner plays
// through a recording backend; `sound PATH` looks at the effects started since the previous
// `sound` check that held, so a script can ask for the same effect twice in a row only if the game
// played it twice.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace stage {
class AudioBackend;
class RecordingAudioBackend;
}  // namespace stage

namespace festoria::script {

class SoundWatch {
public:
    // Gives the audio engine a fresh recording backend, watched from now on.
    void install();

    // Effects started since the last call to markHeld (or install), in order; nothing when the
    // sound output is not a recording backend.
    std::optional<std::vector<std::string>> effectsSinceLastHeld();
    // A `sound` check held: later checks only see effects started after now.
    void markHeld();
    // The track playing now (paused or not), or ""; nothing when the output is not recorded.
    std::optional<std::string> musicPlaying();

private:
    // The engine's backend if it is a recording one. A new backend (the engine ended and began
    // again) starts with no records, and the watch starts over with it.
    stage::RecordingAudioBackend* recorder();

    const stage::AudioBackend* _watched = nullptr;
    size_t _seen = 0;  // records before this index were there when a check last held
};

}  // namespace festoria::script
