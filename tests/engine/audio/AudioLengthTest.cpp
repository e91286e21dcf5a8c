// The header parsers behind effect lengths: good files of each kind, then damaged ones, which
// must give the length of what is there or nothing, never a crash or a wild value.

#include "audio/AudioLength.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace stage {
namespace {

using namespace audiotest;

using Parser = std::function<std::optional<double>(std::span<const uint8_t>)>;

// One row of the tables below: a file, the parser to run on it and the answer wanted. An empty
// `seconds` means the parser must refuse the file, which differs from 0.0, a valid file with no
// sound.
struct LengthCase {
    const char* name;
    Parser parse;
    Bytes bytes;
    std::optional<double> seconds;
};

// GoogleTest finds this by argument lookup and prints the case's name in reports instead of
// dumping the struct's raw bytes.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class AudioLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(AudioLengthTest, ReadsTheLengthOrRefuses)
{
    const LengthCase& c = GetParam();
    const auto seconds = c.parse(c.bytes);
    if (!c.seconds) {
        // The message is only evaluated when the check fails, that is when there is a value, so
        // the dereference never touches an empty optional.
        EXPECT_FALSE(seconds.has_value()) << "got " << *seconds;
        return;
    }
    // An assertion, not an expectation: the next line dereferences the result.
    ASSERT_TRUE(seconds.has_value());
    EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
}

// Takes its argument by value, so the caller's file stays whole. A size above the present one
// would append zeros instead of cutting.
Bytes truncated(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// The standard fixes the mt19937 sequence for a seed, so the "garbage" is the same on each run and
// platform. The expected results hold for these seeds; a new seed could by chance form something a
// parser accepts.
Bytes randomBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// Short names with one common type, so that a table row can hold any of the four parsers.
const Parser wav = wavLengthSeconds;
const Parser mp3 = mp3LengthSeconds;
const Parser ogg = oggVorbisLengthSeconds;
const Parser any = audioLengthSeconds;

std::vector<LengthCase> wavCases()
{
    // Offsets count from the start of the chunk, past its 8-byte header: the format code is at 8
    // and the block align at 20. The sample rate of 22050 stays as built.
    Bytes adpcmFormat = pcmFormatChunk(22050, 1);
    adpcmFormat[8] = 2;  // MS ADPCM: the block size says nothing of the frame count
    adpcmFormat[20] = 0;
    adpcmFormat[21] = 2;  // block align 512
    Bytes fact;
    // 33075 frames at 22050 Hz are 1.5 seconds. The data chunk's 1024 bytes would give another
    // answer, so the case passes only if the "fact" count is used.
    for (uint32_t frames = 33075, i = 0; i < 4; ++i)
        fact.push_back(static_cast<uint8_t>(frames >> (8 * i)));

    // PCM lengths are data bytes / block align / rate: 4000 / 2 / 8000 = 0.25 behind the odd
    // chunk, which is found only if the pad byte is skipped. The file cut short keeps its 44
    // header bytes and 44100 data bytes, so 22050 frames or 0.5 seconds must be reported, although
    // its header still claims a full second. The cut at 30 leaves 10 of the 16 format bytes.
    return {
        {"wav_mono_half_second", wav, makeWav(22050), 0.5},
        {"wav_stereo_48k", wav, makeWav(48000, 48000, 2), 1.0},
        {"wav_odd_chunk_before_fmt", wav,
         riffWave({wavChunk("LIST", Bytes(3, 'x')), pcmFormatChunk(8000, 1), wavChunk("data", Bytes(4000, 0))}), 0.25},
        {"wav_data_before_fmt", wav, riffWave({wavChunk("data", Bytes(16000, 0)), pcmFormatChunk(8000, 1)}), 1.0},
        {"wav_compressed_with_fact", wav,
         riffWave({adpcmFormat, wavChunk("fact", fact), wavChunk("data", Bytes(1024, 0))}), 1.5},
        {"wav_empty_data", wav, riffWave({pcmFormatChunk(44100, 2), wavChunk("data", {})}), 0.0},
        // Damaged.
        {"wav_data_cut_short", wav, truncated(makeWav(44100), 44 + 22050 * 2), 0.5},
        {"wav_cut_inside_fmt", wav, truncated(makeWav(100), 30), std::nullopt},
        {"wav_no_data_chunk", wav, riffWave({pcmFormatChunk(44100, 1)}), std::nullopt},
        {"wav_no_fmt_chunk", wav, riffWave({wavChunk("data", Bytes(100, 0))}), std::nullopt},
        {"wav_zero_rate", wav, riffWave({pcmFormatChunk(0, 1), wavChunk("data", Bytes(100, 0))}), std::nullopt},
        {"wav_zero_block_align", wav, riffWave({pcmFormatChunk(44100, 0), wavChunk("data", Bytes(100, 0))}),
         std::nullopt},
        {"wav_riff_not_wave", wav, Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, std::nullopt},
        {"wav_empty_file", wav, {}, std::nullopt},
        {"wav_garbage", wav, randomBytes(4096, 1), std::nullopt},
    };
}

std::vector<LengthCase> mp3Cases()
{
    const MpegStream mpeg1{};
    const MpegStream mpeg2{.version = 2, .layer = 3, .bitrateIndex = 8, .rateIndex = 0, .mono = true};  // 64 kbps 22.05 kHz
    const MpegStream layer2{.version = 3, .layer = 2, .bitrateIndex = 10, .rateIndex = 1};            // 192 kbps 48 kHz
    const MpegStream layer1{.version = 3, .layer = 1, .bitrateIndex = 12, .rateIndex = 2};            // 384 kbps 32 kHz
    // An MPEG-1 layer 3 frame holds 1152 samples, about 26 ms at 44.1 kHz. The MPEG-2 layer 3 rows
    // use 576 and the layer 1 row 384.
    const double mpeg1Frame = 1152.0 / 44100;
    Bytes loneHeader = randomBytes(2000, 3);
    const Bytes header = mpegFrame(mpeg1);
    // Only the four header bytes are planted, at offset 100. No frame follows at the distance they
    // imply, so a parser that trusts a single sync would wrongly report a length here.
    std::copy(header.begin(), header.begin() + 4, loneHeader.begin() + 100);

    // A count in a Xing, Info or VBRI frame wins over the frames present: 1000, not 3. Without a
    // count that first frame adds nothing, so 10 remain. Ten frames cut to 4070 bytes leave nine
    // whole ones, as the tenth starts at 9 * 417 + 3 = 3756 and needs 417 bytes. Spliced layer 2
    // frames are left out of the sum, giving 20 instead of 25. The tags hold a stray header, so
    // they must be skipped by size, not scanned.
    return {
        {"mp3_mpeg1_layer3", mp3, mpegFrames(38), 38 * mpeg1Frame},
        {"mp3_mpeg2_layer3_mono", mp3, mpegFrames(20, mpeg2), 20 * 576.0 / 22050},
        {"mp3_mpeg1_layer2", mp3, mpegFrames(25, layer2), 25 * 1152.0 / 48000},
        {"mp3_mpeg1_layer1", mp3, mpegFrames(25, layer1), 25 * 384.0 / 32000},
        {"mp3_single_frame", mp3, mpegFrames(1), mpeg1Frame},
        {"mp3_behind_id3v2_tag", mp3, concat({id3v2Tag(600), mpegFrames(10)}), 10 * mpeg1Frame},
        {"mp3_before_id3v1_tag", mp3, concat({mpegFrames(10), id3v1Tag()}), 10 * mpeg1Frame},
        {"mp3_xing_frame_count", mp3, concat({xingFrame(mpeg1, "Xing", 1000), mpegFrames(3)}), 1000 * mpeg1Frame},
        {"mp3_info_frame_count_mono_mpeg2", mp3, concat({xingFrame(mpeg2, "Info", 50), mpegFrames(3, mpeg2)}),
         50 * 576.0 / 22050},
        {"mp3_xing_without_count_is_not_audio", mp3, concat({xingFrame(mpeg1, "Xing", std::nullopt), mpegFrames(10)}),
         10 * mpeg1Frame},
        {"mp3_vbri_frame_count", mp3, concat({vbriFrame(mpeg1, 400), mpegFrames(3)}), 400 * mpeg1Frame},
        // Damaged.
        {"mp3_garbage_between_frames", mp3, concat({mpegFrames(10), randomBytes(37, 2), mpegFrames(10)}),
         20 * mpeg1Frame},
        {"mp3_last_frame_cut_short", mp3, truncated(mpegFrames(10), 10 * 417 - 100), 9 * mpeg1Frame},
        {"mp3_other_stream_spliced_in", mp3, concat({mpegFrames(10), mpegFrames(5, layer2), mpegFrames(10)}),
         20 * mpeg1Frame},
        {"mp3_lone_header_in_garbage", mp3, loneHeader, std::nullopt},
        {"mp3_all_ones", mp3, Bytes(5000, 0xFF), std::nullopt},
        {"mp3_garbage", mp3, randomBytes(8192, 4), std::nullopt},
        {"mp3_tag_only", mp3, id3v2Tag(300), std::nullopt},
        {"mp3_tag_claims_more_than_file", mp3, truncated(concat({id3v2Tag(5000), mpegFrames(3)}), 2000), std::nullopt},
        {"mp3_empty_file", mp3, {}, std::nullopt},
    };
}

std::vector<LengthCase> oggCases()
{
    // The length comes from the last granule position: 66150 / 44100 = 1.5 seconds.
    const Bytes song = makeOggVorbis(44100, {0, 22050, 44100, 66150});
    // Serial 99 is not the song's 7, so its ten seconds must not count.
    const Bytes other = oggPage(99, 1, 10 * 44100, Bytes(200, 0));
    // Continues the song, whose pages are numbered 0 to 4, and moves its end to 88200 / 44100 = 2
    // seconds. Cut by ten bytes it must be ignored, leaving 1.5; whole, it must be found even
    // behind 500 bytes of garbage.
    const Bytes lastPage = oggPage(7, 5, 88200, Bytes(300, 0));
    // A well-formed first page whose packet is not Vorbis; the later granule of 48000 must not be
    // turned into a length.
    Bytes opus = oggPage(7, 0, 0, Bytes{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2, 0, 0, 0x80, 0xBB, 0, 0, 0, 0, 0},
                         2);
    Bytes damagedFirstPage = song;
    // Breaks the "OggS" mark of the page that carries the sample rate. The later pages are intact,
    // but without a rate their granules give no time.
    damagedFirstPage[1] = 'X';

    return {
        {"ogg_one_and_a_half_seconds", ogg, song, 1.5},
        {"ogg_48k", ogg, makeOggVorbis(48000, {0, 24000}), 0.5},
        {"ogg_headers_only", ogg, makeOggVorbis(44100, {0}), 0.0},
        {"ogg_other_stream_ignored", ogg, concat({song, other}), 1.5},
        {"ogg_page_without_granule_ignored", ogg, concat({song, oggPage(7, 5, -1, Bytes(300, 0))}), 1.5},
        // Damaged.
        {"ogg_last_page_cut_short", ogg, truncated(concat({song, lastPage}), song.size() + lastPage.size() - 10), 1.5},
        {"ogg_garbage_between_pages", ogg, concat({song, randomBytes(500, 5), lastPage}), 2.0},
        {"ogg_first_page_damaged", ogg, damagedFirstPage, std::nullopt},
        {"ogg_not_vorbis", ogg, concat({opus, oggPage(7, 1, 48000, Bytes(100, 0))}), std::nullopt},
        {"ogg_zero_rate", ogg, makeOggVorbis(0, {0, 100}), std::nullopt},
        {"ogg_cut_in_first_header", ogg, truncated(song, 20), std::nullopt},
        {"ogg_garbage", ogg, randomBytes(4096, 6), std::nullopt},
        {"ogg_empty_file", ogg, {}, std::nullopt},
    };
}

// These go through the entry point that picks a parser by content. A file starting with RIFF must
// be refused when it is not WAVE, even though five good MPEG frames follow.
std::vector<LengthCase> sniffingCases()
{
    return {
        {"any_wav", any, makeWav(11025), 0.25},
        {"any_ogg", any, makeOggVorbis(44100, {0, 44100}), 1.0},
        {"any_mp3_with_tag", any, concat({id3v2Tag(100), mpegFrames(5)}), 5 * 1152.0 / 44100},
        {"any_damaged_riff_is_not_tried_as_mp3", any,
         concat({Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'X', 'X', 'X', 'X'}, mpegFrames(5)}), std::nullopt},
        {"any_garbage", any, randomBytes(3000, 7), std::nullopt},
    };
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique within a
// suite, so new rows have to keep to that.
std::string caseName(const ::testing::TestParamInfo<LengthCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Wav, AudioLengthTest, ::testing::ValuesIn(wavCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Mp3, AudioLengthTest, ::testing::ValuesIn(mp3Cases()), caseName);
INSTANTIATE_TEST_SUITE_P(Ogg, AudioLengthTest, ::testing::ValuesIn(oggCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Sniffing, AudioLengthTest, ::testing::ValuesIn(sniffingCases()), caseName);

TEST(MpegFixtureTest, FramesHaveTheirKnownSizes)
{
    // 128 kbps at 44.1 kHz: 417 bytes, 418 padded; keeps the hand-built frames honest.
    EXPECT_EQ(mpegFrame(MpegStream{}).size(), 417u);
    EXPECT_EQ(mpegFrame(MpegStream{}, true).size(), 418u);
    // Layer 1 in four-byte slots: 12 * 384000 / 32000 = 144 slots, or 576 bytes.
    EXPECT_EQ(mpegFrame(MpegStream{.version = 3, .layer = 1, .bitrateIndex = 12, .rateIndex = 2}).size(), 576u);
}

// Every prefix of a good file is a damaged file; none may crash or read out of bounds (the
// sanitizer build watches), and none may claim more than the whole file holds.
TEST(AudioLengthRobustnessTest, EveryPrefixIsSafeAndNeverLonger)
{
    // The Info frame has no count, so the length must come from counting frames, and shorter
    // prefixes reach fewer of them. Tags at both ends put cuts inside them among the prefixes as
    // well.
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"wav", makeWav(2000, 8000)},
        {"mp3", concat({id3v2Tag(40), xingFrame(MpegStream{}, "Info", std::nullopt), mpegFrames(4), id3v1Tag()})},
        {"ogg", makeOggVorbis(8000, {0, 1000, 2000})},
    };
    for (const auto& [name, file] : files) {
        // A refusal becomes -1 and fails the next check; otherwise the loop would have no sensible
        // upper bound to compare with.
        const double whole = audioLengthSeconds(file).value_or(-1);
        ASSERT_GT(whole, 0) << name;
        // Starts with the empty file and stops one byte short of the whole one.
        for (size_t size = 0; size < file.size(); ++size) {
            const auto prefix = audioLengthSeconds(std::span(file.data(), size));
            // Refusing a prefix is as good as giving a shorter length; only a longer one fails.
            // The small margin allows for rounding.
            if (prefix) {
                EXPECT_LE(*prefix, whole + 1e-9) << name << " cut at " << size;
            }
        }
    }
}

}  // namespace
}  // namespace stage
