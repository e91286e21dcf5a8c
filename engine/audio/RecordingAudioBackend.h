#pragma once
// A backend that plays nothing and writes down every call, for tests and for machines without a
// sound device. It keeps time on the frame clock (advance) and knows each file's length from its
// header, so a one-shot effect or track ends when it would have ended on a speaker: an effect
// started at time t with length L plays until t + L, counted only while it is not paused.
// Pitch is recorded but does not change the length, as in the device backend.

#include "audio/AudioBackend.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace stage {

enum class AudioCall {
    PlayMusic, StopMusic, PauseMusic, ResumeMusic, RewindMusic, SetMusicVolume, PreloadMusic,
    PlayEffect, StopEffect, PauseEffect, ResumeEffect, StopAllEffects, PauseAllEffects, ResumeAllEffects,
    SetEffectsVolume, PreloadEffect, UnloadEffect,
};

struct AudioRecord {
    AudioCall kind = AudioCall::PlayMusic;
    std::string path;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    unsigned id = 0;
    // The volume set, or for a play the music or effects volume in force.
    float volume = 0.0f;
    double time = 0.0;  // on the backend's clock
};

class RecordingAudioBackend : public AudioBackend {
public:
    // Without records it is a silent stand-in for a missing sound device, whose memory does not
    // grow with every call.
    explicit RecordingAudioBackend(bool keepRecords = true) : _keepRecords(keepRecords) {}

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override { return _music.active; }
    float musicVolume() const override { return _musicVolume; }
    void setMusicVolume(float volume) override;
    void preloadMusic(const std::string& path) override;

    void playEffect(const EffectRequest& request) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override { return _effects.count(id) != 0; }
    float effectsVolume() const override { return _effectsVolume; }
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    void advance(float dt) override;

    // For tests.
    const std::vector<AudioRecord>& records() const { return _records; }
    // Forgets the records; what plays keeps playing.
    void clear() { _records.clear(); }
    bool isEffectPaused(unsigned id) const;
    std::vector<unsigned> playingEffects() const;  // in id order
    // The track that plays (paused or not), or "".
    std::string musicPath() const { return _music.active ? _music.path : std::string(); }
    bool isMusicPaused() const { return _music.active && _music.paused; }

private:
    // A sound on the clock: an effect or the music track.
    struct Voice {
        std::string path;
        bool loop = false;
        bool paused = false;
        double length = 0;
        double elapsed = 0;
        bool active = false;
        // Advances unless paused; false once a one-shot has played its length.
        bool run(double dt);
    };

    // The new record, or a scratch one when records are not kept.
    AudioRecord& record(AudioCall kind, const std::string& path = {});
    // The file's length, or nullopt (logged) when it is missing or undecodable.
    std::optional<double> lengthOf(const std::string& path);
    Voice startVoice(const std::string& path, bool loop);

    double _now = 0;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    Voice _music;
    std::map<unsigned, Voice> _effects;  // the playing ones
    std::unordered_map<std::string, double> _lengths;  // by full path
    std::vector<AudioRecord> _records;
    bool _keepRecords;
    AudioRecord _scratch;
};

}  // namespace stage
