/*
 * Checks that a sound described in a layout document ends up as calls on the audio engine. The
 * engine gets a recording backend before each test, so play and stop leave records of their kind,
 * path, loop flag, gain and id that the tests read back. The fixture also writes a short generated
 * WAV for the layout to name, and shuts the engine down before the stage and the scratch files go.
 */
#include "LayoutTestSupport.h"

#include "audio/RecordingAudioBackend.h"
#include "audio/SimpleAudioEngine.h"
#include "layout/AudioComponent.h"
#include "layout/LayoutReader.h"

#include <cstdint>

namespace stage {
namespace {

using namespace layouttest;

// A tenth of a second of silent 8 kHz mono 8-bit WAV.
std::string silentWav()
{
    // At 8000 samples a second, 800 samples last 0.1 s; at one byte each, the count is also the
    // data chunk's length in bytes.
    const uint32_t samples = 800;
    std::string wav = "RIFF";
    auto put32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto put16 = [&wav](uint16_t v) { wav += static_cast<char>(v & 0xff), wav += static_cast<char>(v >> 8); };
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header give 36, plus the samples.
    put32(36 + samples);
    wav += "WAVEfmt ";
    put32(16), put16(1), put16(1), put32(8000), put32(8000), put16(1), put16(8);
    wav += "data";
    put32(samples);
    // 8-bit PCM is unsigned, so silence is the midpoint 0x80 and not 0.
    wav.append(samples, static_cast<char>(0x80));
    return wav;
}

class AudioComponentTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        SimpleAudioEngine::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
        writeAsset("sound/pop.wav", silentWav());
    }
    void TearDown() override
    {
        SimpleAudioEngine::end();
        LayoutTest::TearDown();
    }
    const std::vector<AudioRecord>& records()
    {
        return dynamic_cast<RecordingAudioBackend&>(SimpleAudioEngine::getInstance()->getBackend()).records();
    }
};

// The sound of a node X is the component "Audio" of X's child "Audio".
TEST_F(AudioComponentTest, ANodesSoundPlaysThroughTheAudioEngine)
{
    writeAsset("Pop.csb", R"({"root": {"children": [
        {"name": "showAudio", "children": [
          {"name": "Audio", "audio": {"file": "sound/pop.wav", "loop": true, "volume": 0.25}}]}]}})");
    Node* root = LayoutReader::createNode("Pop.csb");
    ASSERT_NE(root, nullptr);
    AudioComponent* sound = AudioComponent::find(root->findNodeByName("showAudio")->getChildByName("Audio"));
    ASSERT_NE(sound, nullptr);

    const int id = sound->play();
    EXPECT_GT(id, 0);
    EXPECT_EQ(sound->getEffectId(), id);
    ASSERT_EQ(records().size(), 1u);
    const AudioRecord& played = records()[0];
    EXPECT_EQ(played.kind, AudioCall::PlayEffect);
    EXPECT_EQ(played.path, "sound/pop.wav");
    EXPECT_TRUE(played.loop);
    EXPECT_EQ(played.gain, 0.25f);
    EXPECT_EQ(played.id, static_cast<unsigned>(id));

    sound->stop();
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1].kind, AudioCall::StopEffect);
    EXPECT_EQ(records()[1].id, static_cast<unsigned>(id));
}

TEST_F(AudioComponentTest, WithoutAFileNothingPlays)
{
    AudioComponent* sound = AudioComponent::create();
    EXPECT_EQ(sound->play(), -1);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(AudioComponent::find(nullptr), nullptr);

    // Volumes are clamped to 0..1, so 3 becomes 1 and -1 becomes 0.
    sound->setVolume(3);
    EXPECT_EQ(sound->getVolume(), 1);
    sound->setVolume(-1);
    EXPECT_EQ(sound->getVolume(), 0);
}

}  // namespace
}  // namespace stage
