/*
 * Holds the one player of the process and passes its calls to a backend, bringing volumes, pan and
 * gain into range first. getInstance creates the player on first use with a recording backend, so
 * _backend is there before a shell sets its own. After end, pointers from earlier getInstance
 * calls must not be used.
 */
#include "audio/SimpleAudioEngine.h"

#include "audio/RecordingAudioBackend.h"

#include <algorithm>

namespace stage {

namespace {
SimpleAudioEngine* gInstance = nullptr;
// Outside the instance so ids stay unique across end().
unsigned gLastEffectId = 0;

float unitClamped(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

SimpleAudioEngine::SimpleAudioEngine() : _backend(std::make_unique<RecordingAudioBackend>()) {}

SimpleAudioEngine::~SimpleAudioEngine() = default;

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    if (!gInstance)
        gInstance = new SimpleAudioEngine();
    return gInstance;
}

void SimpleAudioEngine::end()
{
    delete gInstance;
    // Without this, getInstance would return the deleted player.
    gInstance = nullptr;
}

void SimpleAudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // The old backend goes first: only one sound device can be open.
    _backend.reset();
    _backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) { _backend->setMusicVolume(unitClamped(volume)); }

void SimpleAudioEngine::setEffectsVolume(float volume) { _backend->setEffectsVolume(unitClamped(volume)); }

unsigned SimpleAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    EffectRequest request;
    request.id = ++gLastEffectId;
    request.path = path;
    request.loop = loop;
    request.pitch = pitch;
    request.pan = std::clamp(pan, -1.0f, 1.0f);
    // A gain of -0.5 becomes 0, but there is no upper limit: 3 stays 3.
    request.gain = std::max(gain, 0.0f);
    _backend->playEffect(request);
    return request.id;
}

}  // namespace stage
