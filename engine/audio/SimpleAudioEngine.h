#pragma once
// The game's sound player: one music track and any number of effects, over a backend the shell
// chooses (the sound device, or a recording backend in headless runs and tests; the recording
// one is used until a shell sets another).
//
// Effect ids start at 1, only go up and are never reused while the process runs, not even
// across end(). A sound that cannot play (missing or undecodable file, logged) still gets a
// fresh id, already ended, so callers that keep ids need no special case; 0 is never returned
// and is free to mean "no effect" to callers. Stopping, pausing or resuming an id that ended
// or never existed does nothing.

#include "audio/AudioBackend.h"

#include <memory>
#include <string>

namespace stage {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops everything and closes the backend; the next getInstance() starts afresh.
    static void end();

    // nullptr means a new recording backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *_backend; }
    // Once a frame, with the frame's time: lets the backend notice effects that have ended.
    void update(float dt) { _backend->advance(dt); }

    void preloadBackgroundMusic(const std::string& path) { _backend->preloadMusic(path); }
    // Starts the track from the beginning, also when it is the one playing.
    void playBackgroundMusic(const std::string& path, bool loop = false) { _backend->playMusic(path, loop); }
    void stopBackgroundMusic() { _backend->stopMusic(); }
    void pauseBackgroundMusic() { _backend->pauseMusic(); }
    // Continues where the music paused.
    void resumeBackgroundMusic() { _backend->resumeMusic(); }
    void rewindBackgroundMusic() { _backend->rewindMusic(); }
    // True from play until stopped or ended, paused or not.
    bool isBackgroundMusicPlaying() const { return _backend->isMusicPlaying(); }
    float getBackgroundMusicVolume() const { return _backend->musicVolume(); }
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1

    // pitch is ignored by both backends; pan -1 (left) .. 1 (right); gain multiplies the effects
    // volume. Returns the effect's id (see above).
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id) { _backend->stopEffect(id); }
    void pauseEffect(unsigned id) { _backend->pauseEffect(id); }
    void resumeEffect(unsigned id) { _backend->resumeEffect(id); }
    void stopAllEffects() { _backend->stopAllEffects(); }
    void pauseAllEffects() { _backend->pauseAllEffects(); }
    void resumeAllEffects() { _backend->resumeAllEffects(); }
    float getEffectsVolume() const { return _backend->effectsVolume(); }
    // Clamped to 0..1; applies to effects started later and to the playing ones.
    void setEffectsVolume(float volume);
    void preloadEffect(const std::string& path) { _backend->preloadEffect(path); }
    // Forgets the decoded sound; effects playing it stop.
    void unloadEffect(const std::string& path) { _backend->unloadEffect(path); }

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();

    std::unique_ptr<AudioBackend> _backend;
};

}  // namespace stage
