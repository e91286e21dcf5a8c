#pragma once
// The sound device through SDL_mixer: 44.1 kHz stereo, WAV, MP3 and OGG. Effects are decoded
// once per file and kept until unloaded; each playing effect has a mixer channel, and channels
// are added when all are busy. SDL_mixer cannot change pitch, so pitch other than 1 is ignored
// (the recording backend does the same).
//
// Only one instance may exist at a time: SDL_mixer is process-wide.

#include "audio/AudioBackend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage {

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kMaxChannels = 256;

    // Opens the default audio device; nullptr (logged) when it cannot.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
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
    bool isEffectPlaying(unsigned id) const override;
    float effectsVolume() const override { return _effectsVolume; }
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    void advance(float dt) override;

private:
    struct ChunkDeleter { void operator()(Mix_Chunk* chunk) const; };
    struct MusicDeleter { void operator()(Mix_Music* music) const; };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    // An effect on a channel: it plays while the channel has not finished its `play`-th sound.
    struct ChannelUse {
        int channel = -1;
        uint32_t play = 0;
        float gain = 1.0f;
    };
    // A track and the bytes SDL_mixer streams it from (declared first, so destroyed last).
    struct Track {
        std::vector<uint8_t> bytes;
        std::unique_ptr<Mix_Music, MusicDeleter> music;
    };

    MixerAudioBackend() = default;
    // The decoded file, loading it on first use; nullptr (logged) on failure.
    Mix_Chunk* chunkFor(const std::string& path);
    // The loaded track, loading it on first use; nullptr (logged) on failure.
    Mix_Music* trackFor(const std::string& path);
    // A channel with nothing on it, adding channels when all are busy; -1 when none can be had.
    int freeChannel();
    bool isActive(const ChannelUse& use) const;
    // Forgets effects whose channel has finished them.
    void forgetEnded();

    std::unordered_map<std::string, ChunkPtr> _chunks;  // by full path
    std::unordered_map<std::string, Track> _tracks;  // by full path
    std::unordered_map<unsigned, ChannelUse> _effects;
    std::array<uint32_t, kMaxChannels> _started{};  // sounds each channel has started
    int _channelCount = 0;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

// The backend a shell with a sound device uses: the mixer, or, when the device cannot be opened,
// a silent recording backend so the game runs the same.
std::unique_ptr<AudioBackend> openDeviceAudioBackend();

}  // namespace stage
