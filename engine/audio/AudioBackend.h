#pragma once
// What SimpleAudioEngine asks of a sound output: one music track and any number of effects. The
// engine hands out effect ids and clamps volumes; a backend plays (or, for tests, records).
//
// Both backends treat a file the same way: a path is an asset path resolved through FileUtils;
// a missing or undecodable file logs one line naming it (on every attempt, nothing is cached for
// it) and plays nothing: its effect id is ended at once, and music stops.

#include <string>

namespace stage {

struct EffectRequest {
    unsigned id = 0;
    std::string path;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;   // -1 left .. 1 right
    float gain = 1.0f;  // multiplies the effects volume
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Music. Playing starts from the beginning, even for the track that is playing already.
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;  // continues where it paused
    virtual void rewindMusic() = 0;
    // True from play until stopped or (without loop) ended, paused or not.
    virtual bool isMusicPlaying() const = 0;
    virtual float musicVolume() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual void preloadMusic(const std::string& path) = 0;

    // Effects. Ids that ended or never existed are ignored.
    virtual void playEffect(const EffectRequest& request) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // True from play until stopped or (without loop) ended, paused or not.
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual float effectsVolume() const = 0;
    // Applies to later effects and to the playing ones.
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;

    // Once a frame from the main loop, with the frame's time.
    virtual void advance(float dt) = 0;
};

}  // namespace stage
