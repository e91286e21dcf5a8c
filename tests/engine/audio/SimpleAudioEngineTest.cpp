// The sound player over the recording backend, on the exact frame clock: what it records, when
// effects and music end, ids, volumes and files that cannot play.

#include "audio/RecordingAudioBackend.h"
#include "audio/SimpleAudioEngine.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace stage {
namespace {

using namespace audiotest;

// At 44100 samples a second one frame covers 735 samples. The frame counts below all follow from
// that.
constexpr float kFrame = 1.0f / 60;

// Each test gets a new recording backend, which the engine owns. The recorder pointer just looks
// into it, so it must not be used after end() or after another setBackend(). Time moves only
// through update(), which makes frame counts exact and repeatable.
class SimpleAudioEngineTest : public ::testing::Test {
protected:
    SimpleAudioEngineTest()
    {
        assets.write("sounds/half.wav", makeWav(22050));     // 0.5 s
        assets.write("music/theme.wav", makeWav(88200));     // 2 s
        assets.write("music/other.ogg", makeOggVorbis(44100, {0, 44100}));
        auto backend = std::make_unique<RecordingAudioBackend>();
        recorder = backend.get();
        engine = SimpleAudioEngine::getInstance();
        engine->setBackend(std::move(backend));
    }
    ~SimpleAudioEngineTest() override { SimpleAudioEngine::end(); }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine->update(kFrame);
    }
    // The number of frames until the effect has ended, up to a limit.
    int framesUntilEnded(unsigned id, int limit = 1000)
    {
        // The clock steps before the check, so the result is the number of updates needed,
        // counting the one in which the effect ends. With 20 frames left it returns 20. An effect
        // that is already over gives 1, and one that outlasts the limit gives -1.
        for (int frame = 1; frame <= limit; ++frame) {
            engine->update(kFrame);
            if (!recorder->isEffectPlaying(id))
                return frame;
        }
        return -1;
    }

    AssetFolder assets;
    SimpleAudioEngine* engine = nullptr;
    RecordingAudioBackend* recorder = nullptr;
};

TEST_F(SimpleAudioEngineTest, RecordsEveryCallInOrderWithItsParameters)
{
    engine->setEffectsVolume(0.5f);
    const unsigned click = engine->playEffect("sounds/half.wav", false, 1.0f, -0.25f, 0.8f);
    // Three frames pass here, so the first two calls are stamped 0 s and all later ones 3/60 =
    // 0.05 s.
    frames(3);
    engine->playBackgroundMusic("music/theme.wav", true);
    engine->pauseBackgroundMusic();
    engine->setBackgroundMusicVolume(0.25f);
    const unsigned loop = engine->playEffect("sounds/half.wav", true);
    engine->stopEffect(loop);
    engine->resumeBackgroundMusic();

    // Pitch has no field because it is 1 in all the rows. Calls without a pan or gain are expected
    // to record 0 and 1, and calls without a volume to record 0.
    struct Expected {
        AudioCall kind;
        std::string path;
        bool loop;
        float pan, gain;
        unsigned id;
        float volume;
        int frame;
    };
    // Volume and gain stay separate: the click is recorded with gain 0.8 and volume 0.5, not with
    // their product 0.4. The music starts at volume 1, since its change to 0.25 comes two calls
    // later.
    const std::vector<Expected> expected = {
        {AudioCall::SetEffectsVolume, "", false, 0, 1, 0, 0.5f, 0},
        {AudioCall::PlayEffect, "sounds/half.wav", false, -0.25f, 0.8f, click, 0.5f, 0},
        {AudioCall::PlayMusic, "music/theme.wav", true, 0, 1, 0, 1.0f, 3},
        {AudioCall::PauseMusic, "", false, 0, 1, 0, 0, 3},
        {AudioCall::SetMusicVolume, "", false, 0, 1, 0, 0.25f, 3},
        {AudioCall::PlayEffect, "sounds/half.wav", true, 0, 1, loop, 0.5f, 3},
        {AudioCall::StopEffect, "", false, 0, 1, loop, 0, 3},
        {AudioCall::ResumeMusic, "", false, 0, 1, 0, 0, 3},
    };
    const auto& records = recorder->records();
    // This has to be an ASSERT, as the loop below indexes records by the expected size and would
    // run past the end of a shorter list.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].path, expected[i].path);
        EXPECT_EQ(records[i].loop, expected[i].loop);
        EXPECT_FLOAT_EQ(records[i].pitch, 1.0f);
        EXPECT_FLOAT_EQ(records[i].pan, expected[i].pan);
        EXPECT_FLOAT_EQ(records[i].gain, expected[i].gain);
        EXPECT_EQ(records[i].id, expected[i].id);
        EXPECT_FLOAT_EQ(records[i].volume, expected[i].volume);
        // The times are sums of float frame steps, so they are compared with a small tolerance.
        EXPECT_NEAR(records[i].time, expected[i].frame * kFrame, 1e-6);
    }

    recorder->clear();
    EXPECT_TRUE(recorder->records().empty());
    // The click lasts 30 frames and three have passed, so it must still be playing.
    EXPECT_TRUE(recorder->isEffectPlaying(click)) << "clearing the records does not stop sounds";
}

TEST_F(SimpleAudioEngineTest, OneShotEffectEndsInTheFrameItsLengthIsReached)
{
    // An effect ends in the first frame whose end reaches its length. 22050 samples are exactly 30
    // frames of 735; 44 samples more spill over into a 31st. An empty file has no length, yet it
    // counts as playing until the first update.
    struct Case {
        const char* name;
        uint32_t samples;
        int frames;
    } cases[] = {
        {"half a second", 22050, 30},
        {"a millisecond more", 22050 + 44, 31},
        {"exactly one frame", 735, 1},
        {"empty", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so each length has a path of its own and cannot be
        // mixed up with a sound loaded for an earlier case.
        const std::string path = std::string("sounds/") + c.name + ".wav";
        assets.write(path, makeWav(c.samples));
        const unsigned id = engine->playEffect(path);
        EXPECT_TRUE(recorder->isEffectPlaying(id)) << "plays from the frame it starts in";
        EXPECT_EQ(framesUntilEnded(id), c.frames);
    }
}

TEST_F(SimpleAudioEngineTest, LoopingEffectPlaysUntilStopped)
{
    const unsigned loop = engine->playEffect("sounds/half.wav", true);
    const unsigned once = engine->playEffect("sounds/half.wav");
    // 600 frames are 10 s, twenty times the length of the sound. The one-shot from the same file
    // is long over by then, so looping must belong to the effect and not to the sound.
    frames(600);
    EXPECT_TRUE(recorder->isEffectPlaying(loop));
    EXPECT_FALSE(recorder->isEffectPlaying(once));
    EXPECT_EQ(recorder->playingEffects(), std::vector<unsigned>{loop});

    engine->stopEffect(loop);
    EXPECT_FALSE(recorder->isEffectPlaying(loop));
    EXPECT_TRUE(recorder->playingEffects().empty());
}

TEST_F(SimpleAudioEngineTest, EndedAndUnknownIdsAreHarmless)
{
    const unsigned ended = engine->playEffect("sounds/half.wav");
    // Thirty frames are exactly the half second, so the first effect has just ended when the
    // second starts.
    frames(30);
    const unsigned playing = engine->playEffect("sounds/half.wav", true);
    // The three ids stand for an effect that is over, one not handed out yet, and 0, which a play
    // does not return. The looping effect is the witness: a call that hit the wrong sound would
    // stop it or leave it paused.
    for (unsigned id : {ended, ended + 1000, 0u}) {
        engine->stopEffect(id);
        engine->pauseEffect(id);
        engine->resumeEffect(id);
    }
    engine->stopEffect(ended);
    EXPECT_TRUE(recorder->isEffectPlaying(playing));
    EXPECT_FALSE(recorder->isEffectPaused(playing));
}

TEST_F(SimpleAudioEngineTest, PausedEffectsKeepTheirPlace)
{
    const unsigned a = engine->playEffect("sounds/half.wav");
    const unsigned b = engine->playEffect("sounds/half.wav");
    // Both effects have used 10 of their 30 frames when the first is paused. The 100 frames that
    // follow finish the second, while the paused one still counts as playing and keeps its
    // remaining 20.
    frames(10);
    engine->pauseEffect(a);
    frames(100);
    EXPECT_FALSE(recorder->isEffectPlaying(b));
    EXPECT_TRUE(recorder->isEffectPlaying(a));
    EXPECT_TRUE(recorder->isEffectPaused(a));
    engine->resumeEffect(a);
    EXPECT_EQ(framesUntilEnded(a), 20);

    const unsigned c = engine->playEffect("sounds/half.wav");
    const unsigned d = engine->playEffect("sounds/half.wav", true);
    // Paused before any frame has passed, so the one-shot still has its full 30 frames after the
    // resume, whatever time went by in between.
    engine->pauseAllEffects();
    frames(100);
    EXPECT_TRUE(recorder->isEffectPaused(c) && recorder->isEffectPaused(d));
    engine->resumeAllEffects();
    EXPECT_EQ(framesUntilEnded(c), 30);
    // The looping effect is still running here, so this shows that stopping all also reaches
    // sounds that would not end by themselves.
    engine->stopAllEffects();
    EXPECT_TRUE(recorder->playingEffects().empty());
}

TEST_F(SimpleAudioEngineTest, IdsOnlyGoUpAcrossEndAndFailures)
{
    std::vector<unsigned> ids;
    ids.push_back(engine->playEffect("sounds/half.wav"));
    // A play that fails uses up an id as well.
    ids.push_back(engine->playEffect("sounds/missing.wav"));
    // This ends the engine and the backend the fixture gave it, so recorder is stale from here on
    // and the rest of the test looks only at the ids.
    SimpleAudioEngine::end();
    engine = SimpleAudioEngine::getInstance();  // back on a fresh recording backend
    ids.push_back(engine->playEffect("sounds/half.wav"));
    ids.push_back(engine->playEffect("sounds/half.wav"));
    EXPECT_NE(ids.front(), 0u);
    // Sorted order alone would allow equal neighbours. Together with the next check it means
    // strictly rising, so an id kept from before end() cannot name a newer sound.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id came twice";
}

TEST_F(SimpleAudioEngineTest, MusicPausesResumesAndEnds)
{
    engine->playBackgroundMusic("music/theme.wav");  // 2 s, once
    // The track lasts 120 frames and is paused half way. The 600 paused frames must not count, so
    // it ends on the 60th frame after the resume: still playing after 59, over after one more.
    frames(60);
    engine->pauseBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying()) << "paused music still counts as playing";
    EXPECT_TRUE(recorder->isMusicPaused());
    frames(600);
    engine->resumeBackgroundMusic();
    EXPECT_FALSE(recorder->isMusicPaused());
    frames(59);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying()) << "resumed where it paused";
    frames(1);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // The path is cleared when a track ends by itself, just as after a stop.
    EXPECT_EQ(recorder->musicPath(), "");
}

TEST_F(SimpleAudioEngineTest, PlayingTheSameMusicAgainRestartsIt)
{
    engine->playBackgroundMusic("music/theme.wav");
    // 90 of the 120 frames are used up. If the second play were ignored the music would end 30
    // frames later; a restart makes it last the full 120, checked as 119 and then one more.
    frames(90);
    engine->playBackgroundMusic("music/theme.wav");
    frames(119);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    frames(1);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // A restart is recorded as a play call of its own, so two are expected although the path is
    // the same.
    EXPECT_EQ(std::count_if(recorder->records().begin(), recorder->records().end(),
                            [](const AudioRecord& r) { return r.kind == AudioCall::PlayMusic; }),
              2);
}

TEST_F(SimpleAudioEngineTest, MusicRewindsLoopsSwitchesAndStops)
{
    engine->playBackgroundMusic("music/theme.wav");
    frames(90);
    // Rewinding sets the track back to its start, so another full 120 frames follow instead of the
    // 30 that were left.
    engine->rewindBackgroundMusic();
    frames(119);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    frames(1);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());

    engine->playBackgroundMusic("music/theme.wav", true);
    // 1000 frames are more than eight passes through the 120-frame track.
    frames(1000);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    // A new track replaces a looping one at once, without a stop call in between.
    engine->playBackgroundMusic("music/other.ogg", false);
    EXPECT_EQ(recorder->musicPath(), "music/other.ogg");
    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->musicPath(), "");
}

TEST_F(SimpleAudioEngineTest, VolumesAreClampedAndRecordedWithEachPlay)
{
    // Other tests change the volumes, so full volume here also shows that those settings do not
    // outlive end().
    EXPECT_FLOAT_EQ(engine->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
    // Values outside 0 to 1 are pulled to the nearer end, so 1.7 becomes 1 and -0.2 becomes 0. The
    // two ends themselves pass unchanged.
    struct Case {
        float set, expected;
    } cases[] = {{0.3f, 0.3f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        engine->setEffectsVolume(c.set);
        engine->setBackgroundMusicVolume(c.set);
        EXPECT_FLOAT_EQ(engine->getEffectsVolume(), c.expected);
        EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), c.expected);
        engine->playEffect("sounds/half.wav");
        // The record must hold the clamped volume, not the number passed to the setter.
        EXPECT_FLOAT_EQ(recorder->records().back().volume, c.expected);
    }
}

TEST_F(SimpleAudioEngineTest, PanIsClampedAndPitchPassedThrough)
{
    // Pan 3 is cut to the right-hand limit 1, while pitch 1.5 arrives as given.
    engine->playEffect("sounds/half.wav", false, 1.5f, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(recorder->records().back().pan, 1.0f);
    EXPECT_FLOAT_EQ(recorder->records().back().pitch, 1.5f);
}

TEST_F(SimpleAudioEngineTest, FilesThatCannotPlayLogOneLineAndPlayNothing)
{
    // The bytes are all the same and hold no MP3 frame, so the file is found but cannot be
    // decoded.
    assets.write("sounds/noise.mp3", Bytes(3000, 0x5A));
    // The undecodable file is tried both as an effect and as music, because the two have different
    // effects on the running track.
    struct Case {
        const char* path;
        bool music;
    } cases[] = {
        {"sounds/missing.wav", false},
        {"sounds/noise.mp3", false},
        {"music/missing.mp3", true},
        {"sounds/noise.mp3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The good track is started again in every round. A failing music call then has something
        // to stop, and a failing effect has something it must leave alone. It runs before the
        // capture, so its output is not counted.
        engine->playBackgroundMusic("music/theme.wav", true);
        ::testing::internal::CaptureStderr();
        unsigned id = 0;
        if (c.music)
            engine->playBackgroundMusic(c.path);
        else
            id = engine->playEffect(c.path);
        const std::string log = ::testing::internal::GetCapturedStderr();
        // Counting line breaks pins the message to exactly one line, which a search for the path
        // alone would not.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(c.path), std::string::npos) << log;
        EXPECT_EQ(recorder->records().back().path, c.path) << "the call is recorded all the same";
        if (c.music) {
            EXPECT_FALSE(engine->isBackgroundMusicPlaying()) << "the old track stopped";
        } else {
            EXPECT_NE(id, 0u);
            EXPECT_FALSE(recorder->isEffectPlaying(id));
            // A failed effect must not disturb the music.
            EXPECT_TRUE(engine->isBackgroundMusicPlaying());
        }
    }
}

TEST_F(SimpleAudioEngineTest, UnloadingASoundStopsItsEffects)
{
    engine->preloadEffect("sounds/half.wav");
    // The effect loops, so nothing but the unload can have stopped it.
    const unsigned id = engine->playEffect("sounds/half.wav", true);
    engine->unloadEffect("sounds/half.wav");
    EXPECT_FALSE(recorder->isEffectPlaying(id));
    // Unloading does not bar the path: playing it again loads the sound once more.
    EXPECT_TRUE(recorder->isEffectPlaying(engine->playEffect("sounds/half.wav")));
}

// Passing false turns off the records and nothing else; effects must still start and end on the
// clock. The backend is driven directly, so the test supplies the id and steps the time itself, 30
// frames for the half-second sound.
TEST(SilentAudioBackendTest, KeepsStateButNoRecords)
{
    AssetFolder assets;
    assets.write("sounds/half.wav", makeWav(22050));
    RecordingAudioBackend silent(false);
    silent.playEffect(EffectRequest{.id = 5, .path = "sounds/half.wav"});
    EXPECT_TRUE(silent.records().empty());
    EXPECT_TRUE(silent.isEffectPlaying(5));
    for (int i = 0; i < 30; ++i)
        silent.advance(kFrame);
    EXPECT_FALSE(silent.isEffectPlaying(5));
}

}  // namespace
}  // namespace stage
