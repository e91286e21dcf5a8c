#pragma once
// The one way the game plays sound: effects at the game's effect volume, and background music at
// the music volume that is not restarted when the track asked for is already the current one
// (scenes ask for their track every time they appear). Reached through
// SingleInstance<SoundPlayer>.

#include "core/Ref.h"

#include <string>

class SoundPlayer : public stage::Ref {
public:
    SoundPlayer() = default;
    ~SoundPlayer() override = default;

    // Plays once; returns the effect id.
    int playEffect(const std::string& path);
    // Plays until stopped; keep the id for stopEffectLoop.
    int playEffectLoop(const std::string& path);
    // An id that has ended (or -1, "none") is ignored.
    void stopEffectLoop(int id);
    void playBackGroundMusic(const std::string& path);

private:
    int startEffect(const std::string& path, bool loop);

    std::string _currentMusic;
    float _soundVolume = 1.0f;
    float _musicVolume = 0.8f;
};
