// The SDL_mixer backend on SDL's dummy driver, which needs no sound card: it opens, plays,
// grows its channels, pauses and stops without crashing, and keeps effect ids straight. Nothing
// here waits for sound to play out: the dummy device runs on wall-clock time.

#include "audio/MixerAudioBackend.h"
#include "audio/SimpleAudioEngine.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace stage {
namespace {

using namespace audiotest;

class MixerAudioBackendTest : public ::testing::Test {
protected:
    MixerAudioBackendTest()
    {
        // SDL reads this variable when audio starts, so it must be set before any open(). The
        // final 1 overwrites a value already in the environment, which would otherwise pick a real
        // driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        assets.write("sounds/tone.wav", makeWav(44100));
        assets.write("music/theme.wav", makeWav(88200, 44100, 2));
    }
    // The engine is a process-wide singleton, so it is ended here to keep sounds and volumes out
    // of the next test. The destructor body runs before the members are destroyed, so the engine
    // ends while the asset folder still exists.
    ~MixerAudioBackendTest() override { SimpleAudioEngine::end(); }

    AssetFolder assets;
};

TEST_F(MixerAudioBackendTest, PlaysAndStopsEffectsAndMusic)
{
    auto backend = MixerAudioBackend::open();
    ASSERT_TRUE(backend) << "the dummy driver needs no sound card";
    // The raw pointer is taken before the move, because backend is empty afterwards. The engine
    // owns the object from then on, so mixer must not be used once the engine has ended or been
    // given another backend.
    MixerAudioBackend* mixer = backend.get();
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    engine->setBackend(std::move(backend));

    engine->setEffectsVolume(0.5f);
    // After the loop flag come pitch, pan and gain. Looping matters: a one-shot could end on the
    // device's own clock between two checks and make the test flaky.
    const unsigned loop = engine->playEffect("sounds/tone.wav", true, 1.0f, -0.5f, 0.7f);
    EXPECT_TRUE(mixer->isEffectPlaying(loop));
    engine->pauseEffect(loop);
    // The volume changes while the effect is paused, so the backend has to cope with a channel
    // that is held but silent. The id must still count as playing after the resume and one update.
    engine->setEffectsVolume(0.8f);
    engine->resumeEffect(loop);
    engine->update(1.0f / 60);
    EXPECT_TRUE(mixer->isEffectPlaying(loop));
    engine->stopEffect(loop);
    EXPECT_FALSE(mixer->isEffectPlaying(loop));
    engine->stopEffect(loop);  // harmless twice

    // More looping effects than the first channels: the backend adds channels.
    std::vector<unsigned> ids;
    // All 40 loop, so none can free its channel by ending. The checks wait until the last one has
    // started, which shows that adding channels did not cut off the earlier sounds.
    for (int i = 0; i < 40; ++i)
        ids.push_back(engine->playEffect("sounds/tone.wav", true));
    for (unsigned id : ids)
        EXPECT_TRUE(mixer->isEffectPlaying(id)) << id;
    // Stopping one effect frees a channel for the next play to take. Ids must therefore be matched
    // to the sound and not to the channel number, or the old id would seem to come back to life.
    engine->stopEffect(ids[3]);
    const unsigned reused = engine->playEffect("sounds/tone.wav", true);
    EXPECT_TRUE(mixer->isEffectPlaying(reused));
    EXPECT_FALSE(mixer->isEffectPlaying(ids[3])) << "a channel's next sound is not its old id";
    engine->pauseAllEffects();
    engine->resumeAllEffects();
    engine->stopAllEffects();
    for (unsigned id : ids)
        EXPECT_FALSE(mixer->isEffectPlaying(id));

    engine->playBackgroundMusic("music/theme.wav", true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->pauseBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying()) << "paused music still counts as playing";
    engine->resumeBackgroundMusic();
    engine->rewindBackgroundMusic();
    engine->setBackgroundMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), 0.4f);
    engine->playBackgroundMusic("music/theme.wav", true);  // the same track again
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
}

TEST_F(MixerAudioBackendTest, FilesThatCannotPlayBehaveAsInTheRecordingBackend)
{
    // The file exists but holds 2000 equal bytes, which is no Ogg stream. It fails at decoding,
    // while missing.wav fails at opening, so both routes are covered.
    assets.write("sounds/noise.ogg", Bytes(2000, 0x33));
    auto backend = MixerAudioBackend::open();
    ASSERT_TRUE(backend);
    MixerAudioBackend* mixer = backend.get();
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    engine->setBackend(std::move(backend));

    for (const char* path : {"sounds/missing.wav", "sounds/noise.ogg"}) {
        SCOPED_TRACE(path);
        ::testing::internal::CaptureStderr();
        // Standard error is captured around this one call, so the log holds just what the failed
        // play wrote.
        const unsigned id = engine->playEffect(path);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(path), std::string::npos) << log;
        // A failed play still hands out an id other than 0. Callers can pass it to the other calls
        // like any id; it simply never counts as playing.
        EXPECT_NE(id, 0u);
        EXPECT_FALSE(mixer->isEffectPlaying(id));
    }
    // A looping track is started first so that the failing one has something to replace. Without
    // it the last check would pass even if a failure left old music running.
    engine->playBackgroundMusic("music/theme.wav", true);
    engine->playBackgroundMusic("music/missing.ogg", true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying()) << "the old track stopped";
}

TEST_F(MixerAudioBackendTest, OnlyOneDeviceAtATimeAndTheSilentFallback)
{
    auto first = MixerAudioBackend::open();
    ASSERT_TRUE(first);
    ::testing::internal::CaptureStderr();
    // The first backend still holds the device, so a second open gives null. The capture around it
    // just keeps the expected log line out of the test output.
    EXPECT_FALSE(MixerAudioBackend::open());
    ::testing::internal::GetCapturedStderr();
    // Closing the first backend gives the device up. Without this the last open in the test would
    // be refused too.
    first.reset();

    // A driver that cannot open: one log line, and a silent backend that still keeps time.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    auto fallback = openDeviceAudioBackend();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    ASSERT_TRUE(fallback);
    // A null cast on a pointer known to be set proves that the fallback is another type, not a
    // mixer that half opened.
    EXPECT_EQ(dynamic_cast<MixerAudioBackend*>(fallback.get()), nullptr);
    // The backend is used without the engine here, so the test picks the id itself.
    fallback->playEffect(EffectRequest{.id = 1, .path = "sounds/tone.wav"});
    EXPECT_TRUE(fallback->isEffectPlaying(1));
    // The tone is 44100 samples, one second, and 60 steps of 1/60 s add up to that. The silent
    // backend has to end the effect by counting time, since no device reports it.
    for (int i = 0; i < 60; ++i)
        fallback->advance(1.0f / 60);
    EXPECT_FALSE(fallback->isEffectPlaying(1));

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = openDeviceAudioBackend();
    EXPECT_NE(dynamic_cast<MixerAudioBackend*>(device.get()), nullptr) << "reopens after the first closed";
}

}  // namespace
}  // namespace stage
