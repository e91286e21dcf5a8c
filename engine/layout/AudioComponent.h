#pragma once
// The sound component of layouts: a component named "Audio" that plays one sound file as an
// effect. Layouts give it to nodes named "Audio", so the sound of a node X is the component
// "Audio" of X's child "Audio".

#include "scene/Component.h"

#include <string>

namespace stage {

class Node;

class AudioComponent : public Component {
public:
    static constexpr const char* kName = "Audio";

    static AudioComponent* create(const std::string& file = {}, bool loop = false, float volume = 1);
    // The node's component named "Audio", when it is a sound component.
    static AudioComponent* find(const Node* node);

    void setFile(const std::string& file) { _file = file; }
    const std::string& getFile() const { return _file; }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }
    // 0..1, the gain of the effect.
    void setVolume(float volume);
    float getVolume() const { return _volume; }

    // Starts the sound; the effect id, or -1 without a file.
    int play();
    // Stops the effect the last play() started.
    void stop();
    int getEffectId() const { return _effectId; }

    AudioComponent(std::string file, bool loop, float volume);  // use create()

private:
    std::string _file;
    bool _loop;
    float _volume = 1;
    int _effectId = -1;
};

}  // namespace stage
