/*
 * Simulates playback against a clock instead of a sound device. Calls that start, stop or change
 * sound first write a record and then change the voices. Starting a sound finds its length through
 * lengthOf, and advance moves the clock and the voices on, dropping effects that have run out. An
 * effect is in _effects only while it plays, so being in that map is what playing means; the music
 * voice stays in place and uses its active flag instead.
 */
#include "audio/RecordingAudioBackend.h"

#include "audio/AudioAsset.h"
#include "audio/AudioLength.h"
#include "io/FileUtils.h"
#include "time/FrameTime.h"

namespace stage {

bool RecordingAudioBackend::Voice::run(double dt)
{
    // A paused voice still reports itself active, so advance keeps its effect in the map while
    // elapsed stands still.
    if (!active || paused)
        return active;
    elapsed += dt;
    if (!loop && hasReached(elapsed, length))
        active = false;
    return active;
}

// The reference is good only until the next call: growing _records can move its entries, and
// _scratch is reused. Callers fill in the extra fields at once.
AudioRecord& RecordingAudioBackend::record(AudioCall kind, const std::string& path)
{
    AudioRecord& entry = _keepRecords ? _records.emplace_back() : _scratch;
    // _scratch still holds the previous call's values; without the reset an old id or gain would
    // show through.
    entry = AudioRecord();
    entry.kind = kind;
    entry.path = path;
    entry.time = _now;
    return entry;
}

std::optional<double> RecordingAudioBackend::lengthOf(const std::string& path)
{
    const std::string fullPath = resolveAudioAsset(path);
    if (fullPath.empty())
        return std::nullopt;
    if (auto known = _lengths.find(fullPath); known != _lengths.end())
        return known->second;
    auto bytes = readAudioFile(fullPath);
    if (!bytes)
        return std::nullopt;
    auto length = audioLengthSeconds(*bytes);
    if (!length) {
        logUndecodableAudio(path, "");
        return std::nullopt;
    }
    // Only successes are cached, so a file that failed is looked up again on the next call. The
    // full path as key lets different names for one file share an entry.
    _lengths.emplace(fullPath, *length);
    return length;
}

RecordingAudioBackend::Voice RecordingAudioBackend::startVoice(const std::string& path, bool loop)
{
    Voice voice;
    voice.path = path;
    voice.loop = loop;
    // Without a length the voice stays inactive, and the callers treat it as a sound that has
    // already ended.
    if (auto length = lengthOf(path)) {
        voice.length = *length;
        voice.active = true;
    }
    return voice;
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop)
{
    AudioRecord& entry = record(AudioCall::PlayMusic, path);
    entry.loop = loop;
    entry.volume = _musicVolume;
    // Replaces the whole voice, so elapsed and paused start afresh. A file without a length also
    // ends the track that was playing.
    _music = startVoice(path, loop);
}

void RecordingAudioBackend::stopMusic()
{
    record(AudioCall::StopMusic);
    _music.active = false;
}

void RecordingAudioBackend::pauseMusic()
{
    record(AudioCall::PauseMusic);
    _music.paused = true;
}

void RecordingAudioBackend::resumeMusic()
{
    record(AudioCall::ResumeMusic);
    _music.paused = false;
}

void RecordingAudioBackend::rewindMusic()
{
    record(AudioCall::RewindMusic);
    // Leaves active alone, so a track that has ended or been stopped does not start again.
    _music.elapsed = 0;
}

void RecordingAudioBackend::setMusicVolume(float volume)
{
    record(AudioCall::SetMusicVolume).volume = volume;
    _musicVolume = volume;
}

void RecordingAudioBackend::preloadMusic(const std::string& path)
{
    record(AudioCall::PreloadMusic, path);
    // Called only to fill the length cache; the result is not needed.
    lengthOf(path);
}

void RecordingAudioBackend::playEffect(const EffectRequest& request)
{
    AudioRecord& entry = record(AudioCall::PlayEffect, request.path);
    entry.loop = request.loop;
    entry.pitch = request.pitch;
    entry.pan = request.pan;
    entry.gain = request.gain;
    entry.id = request.id;
    entry.volume = _effectsVolume;
    Voice voice = startVoice(request.path, request.loop);
    // emplace keeps the existing voice when the id is already present, so ids must be unique among
    // playing effects.
    if (voice.active)
        _effects.emplace(request.id, std::move(voice));
}

void RecordingAudioBackend::stopEffect(unsigned id)
{
    record(AudioCall::StopEffect).id = id;
    _effects.erase(id);
}

void RecordingAudioBackend::pauseEffect(unsigned id)
{
    record(AudioCall::PauseEffect).id = id;
    if (auto it = _effects.find(id); it != _effects.end())
        it->second.paused = true;
}

void RecordingAudioBackend::resumeEffect(unsigned id)
{
    record(AudioCall::ResumeEffect).id = id;
    if (auto it = _effects.find(id); it != _effects.end())
        it->second.paused = false;
}

void RecordingAudioBackend::stopAllEffects()
{
    record(AudioCall::StopAllEffects);
    _effects.clear();
}

void RecordingAudioBackend::pauseAllEffects()
{
    record(AudioCall::PauseAllEffects);
    // Marks only the effects playing now; one started later is not paused.
    for (auto& [id, voice] : _effects)
        voice.paused = true;
}

void RecordingAudioBackend::resumeAllEffects()
{
    record(AudioCall::ResumeAllEffects);
    for (auto& [id, voice] : _effects)
        voice.paused = false;
}

void RecordingAudioBackend::setEffectsVolume(float volume)
{
    record(AudioCall::SetEffectsVolume).volume = volume;
    _effectsVolume = volume;
}

void RecordingAudioBackend::preloadEffect(const std::string& path)
{
    record(AudioCall::PreloadEffect, path);
    lengthOf(path);
}

void RecordingAudioBackend::unloadEffect(const std::string& path)
{
    record(AudioCall::UnloadEffect, path);
    // Unloading a sound stops its effects, as the device backend must when it frees the samples.
    for (auto it = _effects.begin(); it != _effects.end();)
        it = it->second.path == path ? _effects.erase(it) : std::next(it);
    // Forgetting the length makes the next play or preload read the file again.
    if (const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path); !fullPath.empty())
        _lengths.erase(fullPath);
}

void RecordingAudioBackend::advance(float dt)
{
    // The clock that stamps records moves on even while sounds are paused.
    _now += dt;
    _music.run(dt);
    for (auto it = _effects.begin(); it != _effects.end();)
        it = it->second.run(dt) ? std::next(it) : _effects.erase(it);
}

bool RecordingAudioBackend::isEffectPaused(unsigned id) const
{
    auto it = _effects.find(id);
    return it != _effects.end() && it->second.paused;
}

std::vector<unsigned> RecordingAudioBackend::playingEffects() const
{
    std::vector<unsigned> ids;
    for (const auto& [id, voice] : _effects)
        ids.push_back(id);
    return ids;
}

}  // namespace stage
