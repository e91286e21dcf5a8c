/*
 * Plays music and effects through SDL_mixer, caching decoded chunks and loaded tracks by full
 * path. An effect request gets its chunk, takes a free channel and is stored under its id with
 * that channel's start count. The finish callback raises a second count per channel, and comparing
 * the two tells whether an effect is still active or a channel is free. The device state is
 * process-wide: open() sets it up and the destructor undoes it.
 */
#include "audio/MixerAudioBackend.h"

#include "audio/AudioAsset.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Log.h"
#include "io/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace stage {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kStereo = 2;
// About 23 ms of sound at 44100 Hz. A smaller buffer reacts sooner but is more prone to dropouts.
constexpr int kBufferFrames = 1024;
constexpr int kInitialChannels = 16;

// Sounds each channel has finished, counted by SDL_mixer's callback, which runs on the audio
// thread (or inside a halt on ours). A channel is free when it has finished as many sounds as it
// started; the main thread only compares counters, so no finish can be lost or misattributed
// to the next sound on the same channel.
std::atomic<uint32_t> gFinished[MixerAudioBackend::kMaxChannels];
bool gOpen = false;

void SDLCALL countFinishedChannel(int channel)
{
    if (channel >= 0 && channel < MixerAudioBackend::kMaxChannels)
        gFinished[channel].fetch_add(1, std::memory_order_release);
}

uint32_t finishedOn(int channel) { return gFinished[channel].load(std::memory_order_acquire); }

// Scales to SDL_mixer's range, whose top is 128, so 0.5 gives 64. The clamp matters for effects,
// where a gain above 1 can push the product past full volume.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void setPanning(int channel, float pan)
{
    // Only the side away from the sound is turned down: pan 0.5 gives left 128 and right 255 (1.5
    // clamped to 1), while pan 0 leaves both at 255.
    const float left = std::clamp(1.0f - pan, 0.0f, 1.0f);
    const float right = std::clamp(1.0f + pan, 0.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255)), static_cast<Uint8>(std::lround(right * 255)));
}

SDL_RWops* readerOf(const std::vector<uint8_t>& bytes)
{
    // Nothing is copied, so the vector's buffer must stay alive and unchanged for as long as SDL
    // reads from it.
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void MixerAudioBackend::MusicDeleter::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open()
{
    if (gOpen) {
        STAGE_LOG_ERROR("audio: the sound device is open already");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        STAGE_LOG_WARN("audio: cannot open the sound device: %s", SDL_GetError());
        return nullptr;
    }
    const int wantedCodecs = MIX_INIT_MP3 | MIX_INIT_OGG;
    const int codecs = Mix_Init(wantedCodecs);
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kStereo, kBufferFrames) != 0) {
        STAGE_LOG_WARN("audio: cannot open the sound device: %s", Mix_GetError());
        // Undoes the steps that succeeded, so a later open() starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A missing codec is no reason to give up the device: other formats still play.
    if ((codecs & wantedCodecs) != wantedCodecs)
        STAGE_LOG_WARN("audio: SDL_mixer lacks %s%s support", codecs & MIX_INIT_MP3 ? "" : "MP3 ",
                       codecs & MIX_INIT_OGG ? "" : "OGG ");
    gOpen = true;
    // These counters outlive an instance, while a new backend's _started begins at zero. Left over
    // from an earlier one, they would make idle channels look busy to freeChannel.
    for (auto& finished : gFinished)
        finished.store(0);
    Mix_ChannelFinished(countFinishedChannel);

    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    backend->_channelCount = Mix_AllocateChannels(kInitialChannels);
    Mix_VolumeMusic(mixerVolume(backend->_musicVolume));
    return backend;
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Sound stops before the chunks and tracks are freed, and those go before the mixer closes,
    // because their deleters call into SDL_mixer.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    _chunks.clear();
    _tracks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

Mix_Music* MixerAudioBackend::trackFor(const std::string& path)
{
    const std::string fullPath = resolveAudioAsset(path);
    if (fullPath.empty())
        return nullptr;
    if (auto known = _tracks.find(fullPath); known != _tracks.end())
        return known->second.music.get();
    auto bytes = readAudioFile(fullPath);
    if (!bytes)
        return nullptr;
    Track track{std::move(*bytes), nullptr};
    // The 1 makes SDL_mixer close the reader itself; the bytes behind it remain the track's.
    track.music.reset(Mix_LoadMUS_RW(readerOf(track.bytes), 1));
    if (!track.music) {
        logUndecodableAudio(path, Mix_GetError());
        return nullptr;
    }
    // Moving the vector keeps its buffer, which the music streams from.
    return _tracks.emplace(fullPath, std::move(track)).first->second.music.get();
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    // Halting comes first so that a file that fails to load leaves silence, not the previous
    // track.
    Mix_HaltMusic();
    Mix_Music* music = trackFor(path);
    if (music && Mix_PlayMusic(music, loop ? -1 : 0) != 0)
        STAGE_LOG_WARN("audio: cannot play '%s': %s", path.c_str(), Mix_GetError());
}

void MixerAudioBackend::stopMusic() { Mix_HaltMusic(); }
void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
void MixerAudioBackend::rewindMusic() { Mix_RewindMusic(); }
bool MixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

void MixerAudioBackend::setMusicVolume(float volume)
{
    // The exact value is kept because the mixer's steps are coarse: 0.3 becomes 38 of 128, yet
    // musicVolume() still returns 0.3.
    _musicVolume = volume;
    Mix_VolumeMusic(mixerVolume(volume));
}

void MixerAudioBackend::preloadMusic(const std::string& path) { trackFor(path); }

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path)
{
    const std::string fullPath = resolveAudioAsset(path);
    if (fullPath.empty())
        return nullptr;
    if (auto known = _chunks.find(fullPath); known != _chunks.end())
        return known->second.get();
    auto bytes = readAudioFile(fullPath);
    if (!bytes)
        return nullptr;
    // An effect is decoded completely here, so unlike a track it does not need its file bytes
    // afterwards.
    ChunkPtr chunk(Mix_LoadWAV_RW(readerOf(*bytes), 1));
    if (!chunk) {
        logUndecodableAudio(path, Mix_GetError());
        return nullptr;
    }
    return _chunks.emplace(fullPath, std::move(chunk)).first->second.get();
}

int MixerAudioBackend::freeChannel()
{
    for (int channel = 0; channel < _channelCount; ++channel) {
        if (_started[channel] == finishedOn(channel))
            return channel;
    }
    if (_channelCount >= kMaxChannels)
        return -1;
    // Channels are numbered from 0, so the old count is the index of the first new one: with 16
    // busy, 32 are requested and 16 is returned. At the limit, or when the mixer adds none, the
    // result is -1.
    const int added = _channelCount;
    _channelCount = Mix_AllocateChannels(std::min(_channelCount * 2, kMaxChannels));
    return added < _channelCount ? added : -1;
}

// A use with play 3 is active while the channel has finished 0 to 2 sounds. It stays ended when
// later sounds reuse the channel, since the count only rises (short of 32-bit wraparound).
bool MixerAudioBackend::isActive(const ChannelUse& use) const { return finishedOn(use.channel) < use.play; }

void MixerAudioBackend::forgetEnded()
{
    std::erase_if(_effects, [this](const auto& entry) { return !isActive(entry.second); });
}

void MixerAudioBackend::playEffect(const EffectRequest& request)
{
    forgetEnded();
    Mix_Chunk* chunk = chunkFor(request.path);
    if (!chunk)
        return;
    const int channel = freeChannel();
    if (channel < 0) {
        STAGE_LOG_WARN("audio: all %d channels busy, '%s' not played", _channelCount, request.path.c_str());
        return;
    }
    // Set before the start, so the sound is never heard at the volume the channel's previous one
    // left behind.
    Mix_Volume(channel, mixerVolume(_effectsVolume * request.gain));
    setPanning(channel, request.pan);
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        STAGE_LOG_WARN("audio: cannot play '%s': %s", request.path.c_str(), Mix_GetError());
        // _started is not raised for a failed start, so the channel still counts as free.
        return;
    }
    // A very short sound may finish before this count goes up; the use is then ended at once,
    // as it should be.
    _effects[request.id] = ChannelUse{channel, ++_started[channel], request.gain};
}

void MixerAudioBackend::stopEffect(unsigned id)
{
    auto it = _effects.find(id);
    if (it == _effects.end())
        return;
    // The channel may already carry a newer effect, which an unchecked halt would cut off.
    if (isActive(it->second))
        Mix_HaltChannel(it->second.channel);
    _effects.erase(it);
}

void MixerAudioBackend::pauseEffect(unsigned id)
{
    if (auto it = _effects.find(id); it != _effects.end() && isActive(it->second))
        Mix_Pause(it->second.channel);
}

void MixerAudioBackend::resumeEffect(unsigned id)
{
    if (auto it = _effects.find(id); it != _effects.end() && isActive(it->second))
        Mix_Resume(it->second.channel);
}

void MixerAudioBackend::stopAllEffects()
{
    Mix_HaltChannel(-1);
    _effects.clear();
}

void MixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

bool MixerAudioBackend::isEffectPlaying(unsigned id) const
{
    auto it = _effects.find(id);
    return it != _effects.end() && isActive(it->second);
}

void MixerAudioBackend::setEffectsVolume(float volume)
{
    _effectsVolume = volume;
    for (const auto& [id, use] : _effects) {
        // Each effect keeps its own share: volume 0.5 with gain 0.5 gives 0.25, or 32 of 128.
        if (isActive(use))
            Mix_Volume(use.channel, mixerVolume(volume * use.gain));
    }
}

void MixerAudioBackend::preloadEffect(const std::string& path) { chunkFor(path); }

void MixerAudioBackend::unloadEffect(const std::string& path)
{
    // Bypasses resolveAudioAsset, which would log a warning for a path found nowhere.
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    // Freeing a chunk halts the channels that play it.
    _chunks.erase(fullPath);
    forgetEnded();
}

// Playback does not depend on frame time; this only keeps _effects from holding ended entries
// while no new effect starts.
void MixerAudioBackend::advance(float) { forgetEnded(); }

std::unique_ptr<AudioBackend> openDeviceAudioBackend()
{
    // open() has logged the reason by the time it returns null.
    if (auto mixer = MixerAudioBackend::open())
        return mixer;
    return std::make_unique<RecordingAudioBackend>(false);
}

}  // namespace stage
