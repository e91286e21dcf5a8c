/*
 * Plays a sound file through the shared audio engine and remembers the id of the effect started
 * last, which is what stopping acts on.
 */
#include "layout/AudioComponent.h"

#include "audio/SimpleAudioEngine.h"
#include "scene/Node.h"

#include <algorithm>

namespace stage {

AudioComponent* AudioComponent::create(const std::string& file, bool loop, float volume)
{
    return makeAutoreleased<AudioComponent>(file, loop, volume);
}

AudioComponent* AudioComponent::find(const Node* node)
{
    return node ? dynamic_cast<AudioComponent*>(node->getComponent(kName)) : nullptr;
}

AudioComponent::AudioComponent(std::string file, bool loop, float volume) : _file(std::move(file)), _loop(loop)
{
    setName(kName);
    setVolume(volume);
}

void AudioComponent::setVolume(float volume) { _volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f; }

// Each call starts another effect and replaces the id, so stop() no longer reaches an earlier one
// that still sounds. The loop flag and volume are read here; later changes wait for the next
// play().
int AudioComponent::play()
{
    if (_file.empty())
        return -1;
    _effectId = static_cast<int>(SimpleAudioEngine::getInstance()->playEffect(_file, _loop, 1.0f, 0.0f, _volume));
    return _effectId;
}

void AudioComponent::stop()
{
    if (_effectId > 0)
        SimpleAudioEngine::getInstance()->stopEffect(static_cast<unsigned>(_effectId));
}

}  // namespace stage
