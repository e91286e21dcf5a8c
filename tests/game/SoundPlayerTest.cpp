// The game's sound player over the recording backend: volumes applied before playing, a music
// track that is not restarted, loops stopped by id.

#include "SoundPlayer.h"

#include "support/RecordedAudio.h"
#include "support/TestAssets.h"

#include "audio/SimpleAudioEngine.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

using stage::AudioCall;

namespace {

// Drives a SoundPlayer and checks the calls that reach the recording backend. The fixture
// registers its sounds in the constructor body, once the stage, the recorder and the player exist.
// The tests then compare the recorded calls, or let stage time pass and ask which effects still
// play. The sound lengths matter here: 0.1 s and 0.5 s decide what has ended by then.
class SoundPlayerTest : public testing::Test {
protected:
    SoundPlayerTest()
    {
        assets.addSound("sound/theme.wav", 30);
        assets.addSound("sound/other.wav", 30);
        assets.addSound("sound/pop.wav", 0.1);
        assets.addSound("sound/fizz.wav", 0.5);
    }

    TestAssets assets;
    stage::testkit::HeadlessStage stage;
    RecordedAudio audio;
    SoundPlayer player;
};

TEST_F(SoundPlayerTest, TheSameTrackIsStartedOnceAndAnotherOneReplacesIt)
{
    player.playBackGroundMusic("sound/theme.wav");
    player.playBackGroundMusic("sound/theme.wav");
    EXPECT_EQ(audio.kinds(), (std::vector{AudioCall::StopMusic, AudioCall::SetMusicVolume, AudioCall::PlayMusic}));
    const stage::AudioRecord& play = audio.backend().records().back();
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.8f);

    // Dropping the first start's records leaves just the calls made by the change of track.
    audio.backend().clear();
    player.playBackGroundMusic("sound/other.wav");
    EXPECT_EQ(audio.kinds(), (std::vector{AudioCall::StopMusic, AudioCall::SetMusicVolume, AudioCall::PlayMusic}));
    EXPECT_EQ(audio.backend().musicPath(), "sound/other.wav");
}

TEST_F(SoundPlayerTest, EffectsPlayAtTheGamesEffectVolumeOnceOrLooping)
{
    // A volume other than the expected 1.0 shows that the player sets it itself; the clear below
    // then drops this setup call from the records.
    stage::SimpleAudioEngine::getInstance()->setEffectsVolume(0.3f);
    audio.backend().clear();

    const int once = player.playEffect("sound/pop.wav");
    const int loop = player.playEffectLoop("sound/fizz.wav");
    const auto& records = audio.backend().records();
    // Two records per effect, the volume and then the play, so the plays are at 1 and 3.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, AudioCall::SetEffectsVolume);
    EXPECT_FLOAT_EQ(records[0].volume, 1.0f);
    EXPECT_EQ(records[1].kind, AudioCall::PlayEffect);
    EXPECT_FALSE(records[1].loop);
    EXPECT_FLOAT_EQ(records[1].gain, 1.0f);
    EXPECT_FLOAT_EQ(records[1].pan, 0.0f);
    EXPECT_TRUE(records[3].loop);

    // The loop outlives its length; the one-shot does not.
    stage.advance(1.0);
    EXPECT_EQ(audio.backend().playingEffects(), std::vector<unsigned>{static_cast<unsigned>(loop)});
    EXPECT_NE(once, loop);
}

TEST_F(SoundPlayerTest, StoppingAnEndedIdLeavesOtherEffectsPlaying)
{
    const int ended = player.playEffect("sound/pop.wav");
    const int loop = player.playEffectLoop("sound/fizz.wav");
    // Past the 0.1 s one-shot, so its id is stale when it is stopped below.
    stage.advance(0.5);

    player.stopEffectLoop(ended);
    player.stopEffectLoop(-1);
    EXPECT_EQ(audio.backend().playingEffects(), std::vector<unsigned>{static_cast<unsigned>(loop)});

    player.stopEffectLoop(loop);
    EXPECT_TRUE(audio.backend().playingEffects().empty());
}

}  // namespace
