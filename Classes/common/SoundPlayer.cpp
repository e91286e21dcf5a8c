/*
 * Forwards effect and music requests to the shared audio engine, applying the player's volume
 * before each start. Both effect calls meet in startEffect(), whose id is what stopEffectLoop()
 * takes, while _currentMusic holds the last track asked for.
 */
#include "SoundPlayer.h"

#include "audio/SimpleAudioEngine.h"

using stage::SimpleAudioEngine;

int SoundPlayer::playEffect(const std::string& path) { return startEffect(path, false); }

int SoundPlayer::playEffectLoop(const std::string& path) { return startEffect(path, true); }

int SoundPlayer::startEffect(const std::string& path, bool loop)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->setEffectsVolume(_soundVolume);
    return static_cast<int>(audio->playEffect(path, loop, 1.0f, 0.0f, 1.0f));
}

void SoundPlayer::stopEffectLoop(int id)
{
    // Tested while still signed, so -1 never becomes a huge unsigned id; 0 is skipped too.
    if (id > 0)
        SimpleAudioEngine::getInstance()->stopEffect(static_cast<unsigned>(id));
}

void SoundPlayer::playBackGroundMusic(const std::string& path)
{
    if (path == _currentMusic)
        return;
    _currentMusic = path;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->setBackgroundMusicVolume(_musicVolume);
    audio->playBackgroundMusic(path, true);
}
