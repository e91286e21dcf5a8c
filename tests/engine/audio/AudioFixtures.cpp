/*
 * Builds sound files byte by byte in memory and, through a scratch folder, puts them where
 * FileUtils will find them. Little-endian, big-endian and text writers append to a byte vector;
 * chunk, frame and page builders use them, and the whole-file makers join the results. For MPEG,
 * the stream description gives bitrate and sample rate, these give the frame length, and the
 * header carries the same indexes, so a reader can step from one frame to the next. The builders
 * share no state, while the folder class changes the FileUtils singleton for its lifetime.
 */
#include "AudioFixtures.h"

#include "io/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace stage::audiotest {

namespace {

// Low byte first, keeping only the lowest `width` bytes; the shift needs a width of at most 8. A
// granule of -1, cast to unsigned, comes out as eight 0xFF bytes.
void putLE(Bytes& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putBE32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// kbps of the indexes the tests use; see the frame length formulas below.
int bitrateOf(const MpegStream& s)
{
    // Rows are layers 1 to 3, columns the coded bitrate index. The index must stay within 0 to 14,
    // since nothing checks it before the lookup.
    static const int mpeg1[3][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    static const int mpeg2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    // Versions 2 and 0 share one row whatever the layer: index 8 gives 64 kbps there, but 112 kbps
    // for version 3, layer 3.
    return s.version == 3 ? mpeg1[s.layer - 1][s.bitrateIndex] : mpeg2[s.bitrateIndex];
}

int sampleRateOf(const MpegStream& s)
{
    static const int mpeg1[3] = {44100, 48000, 32000};
    // The lower versions halve or quarter the MPEG-1 rate: version 2 with index 0 gives 44100 / 2
    // = 22050. The rate index must be 0 to 2.
    return mpeg1[s.rateIndex] / (s.version == 3 ? 1 : s.version == 2 ? 2 : 4);
}

size_t frameLength(const MpegStream& s, bool padding)
{
    const int bitrate = bitrateOf(s) * 1000;
    // Layer 1 counts in slots of four bytes, so the division is rounded down before the
    // multiplication and padding adds four bytes, not one.
    if (s.layer == 1)
        return static_cast<size_t>((12 * bitrate / sampleRateOf(s) + padding) * 4);
    // A frame's samples divided by 8 bits: 1152 / 8 = 144, or 576 / 8 = 72 for layer 3 below
    // MPEG-1. At 64 kbps and 22050 Hz that is 72 * 64000 / 22050 = 208 bytes, rounded down.
    const int perSlot = (s.layer == 3 && s.version != 3) ? 72 : 144;
    return static_cast<size_t>(perSlot * bitrate / sampleRateOf(s) + padding);
}

Bytes frameHeader(const MpegStream& s, bool padding)
{
    // Eleven set sync bits come first, and the layer is coded backwards, as 4 minus its number.
    // The default stream without padding gives 0xFFFB9000; mono sets both channel mode bits.
    const uint32_t word = 0xFFE00000u | uint32_t(s.version) << 19 | uint32_t(4 - s.layer) << 17 |
                          1u << 16 /* no CRC */ | uint32_t(s.bitrateIndex) << 12 | uint32_t(s.rateIndex) << 10 |
                          uint32_t(padding) << 9 | uint32_t(s.mono ? 3 : 0) << 6;
    Bytes out;
    putBE32(out, word);
    return out;
}

// Overwrites part of the silent body. Offset plus payload must fit in the unpadded frame, because
// the copy does not grow the vector.
Bytes frameWithPayload(const MpegStream& s, size_t payloadOffset, const Bytes& payload)
{
    Bytes frame = mpegFrame(s);
    std::copy(payload.begin(), payload.end(), frame.begin() + static_cast<long>(payloadOffset));
    return frame;
}

}  // namespace

Bytes concat(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The size field counts the body alone, without the header or the pad byte: a 3-byte body is
// stored as size 3 but takes 12 bytes in the file.
Bytes wavChunk(const std::string& id, const Bytes& body)
{
    Bytes out;
    putText(out, id);
    putLE(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
    return out;
}

// The result is 24 bytes: an 8-byte chunk header and 16 bytes of fields. Tests patch fields by
// offset, so their order matters. Zero channels or a zero rate are written as given, which the
// damaged-file cases rely on.
Bytes pcmFormatChunk(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample)
{
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
    Bytes body;
    putLE(body, 1, 2);
    putLE(body, channels, 2);
    putLE(body, sampleRate, 4);
    putLE(body, uint64_t(sampleRate) * blockAlign, 4);
    putLE(body, blockAlign, 2);
    putLE(body, bitsPerSample, 2);
    return wavChunk("fmt ", body);
}

Bytes riffWave(const std::vector<Bytes>& chunks)
{
    Bytes body = concat(chunks);
    Bytes out;
    putText(out, "RIFF");
    // The RIFF size also covers the four letters "WAVE", but not the eight bytes before them.
    putLE(out, body.size() + 4, 4);
    putText(out, "WAVE");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes makeWav(uint32_t frames, uint32_t sampleRate, uint16_t channels)
{
    Bytes samples;
    samples.reserve(size_t(frames) * channels * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(2000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
        for (uint16_t c = 0; c < channels; ++c)
            putLE(samples, static_cast<uint16_t>(value), 2);
    }
    // The samples start at byte 44: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
    // data chunk's header.
    return riffWave({pcmFormatChunk(sampleRate, channels), wavChunk("data", samples)});
}

Bytes mpegFrame(const MpegStream& stream, bool padding)
{
    Bytes frame = frameHeader(stream, padding);
    // Growing the 4-byte header to the computed length fills the rest with zeros, so the next
    // frame starts just where a reader of this header expects it.
    frame.resize(frameLength(stream, padding), 0);
    return frame;
}

Bytes mpegFrames(int count, const MpegStream& stream)
{
    Bytes out;
    // Padding on every third frame, as an encoder keeps the average bitrate.
    for (int i = 0; i < count; ++i) {
        // Frames 2, 5, 8 and so on are padded, so ten default frames take 10 * 417 + 3 = 4173
        // bytes.
        Bytes frame = mpegFrame(stream, i % 3 == 2);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

Bytes xingFrame(const MpegStream& stream, const char* tag, std::optional<uint32_t> frames)
{
    // The tag sits behind the side information, whose size depends on version and channel mode:
    // byte 36 of an MPEG-1 stereo frame, byte 13 of an MPEG-2 mono one.
    const size_t sideInfo = stream.version == 3 ? (stream.mono ? 17 : 32) : (stream.mono ? 9 : 17);
    Bytes payload;
    putText(payload, tag);
    // Flag bit 0 announces the frame count. Without a count the flags are zero and no number
    // follows.
    putBE32(payload, frames ? 1u : 0u);
    if (frames)
        putBE32(payload, *frames);
    return frameWithPayload(stream, 4 + sideInfo, payload);
}

Bytes vbriFrame(const MpegStream& stream, uint32_t frames)
{
    Bytes payload;
    putText(payload, "VBRI");
    putLE(payload, 0x0100, 2);  // version 1 (big-endian)
    putLE(payload, 0, 4);       // delay, quality
    putBE32(payload, 123456);   // bytes
    putBE32(payload, frames);
    // Unlike the Xing tag, this one goes at byte 36 whatever the version or channel mode.
    return frameWithPayload(stream, 4 + 32, payload);
}

Bytes id3v2Tag(uint32_t size)
{
    Bytes out;
    putText(out, "ID3");
    out.insert(out.end(), {4, 0, 0});
    // The size is stored seven bits to a byte, so no size byte can look like a sync: 600 becomes
    // 0, 0, 4, 88. It leaves out the 10-byte tag header and must stay below 2^28.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.push_back(static_cast<uint8_t>((size >> shift) & 0x7F));
    Bytes body(size, 0x20);
    // A picture inside a tag may hold anything, a valid-looking frame header included.
    if (size >= 8) {
        Bytes header = frameHeader(MpegStream{}, false);
        std::copy(header.begin(), header.end(), body.begin() + 2);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes id3v1Tag()
{
    Bytes out;
    putText(out, "TAG");
    out.resize(128, 0xFF);  // 0xFF bytes: a scanner reading the tag as audio would find syncs
    return out;
}

Bytes oggPage(uint32_t serial, uint32_t sequence, int64_t granule, const Bytes& body, uint8_t flags)
{
    Bytes out;
    putText(out, "OggS");
    out.push_back(0);
    out.push_back(flags);
    putLE(out, static_cast<uint64_t>(granule), 8);
    putLE(out, serial, 4);
    putLE(out, sequence, 4);
    putLE(out, 0, 4);  // checksum
    Bytes lacing;
    size_t left = body.size();
    // A segment shorter than 255 ends the packet, so the loop runs at least once: 300 bytes give
    // 255 and 45, exactly 255 give 255 and 0, an empty body gives a single 0. The count must fit
    // in one byte, which limits a body to 65024 bytes.
    do {
        const size_t segment = std::min<size_t>(left, 255);
        lacing.push_back(static_cast<uint8_t>(segment));
        left -= segment;
        if (segment < 255)
            break;
    } while (true);
    out.push_back(static_cast<uint8_t>(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes vorbisIdentification(uint32_t sampleRate, uint8_t channels)
{
    Bytes out{1};
    putText(out, "vorbis");
    putLE(out, 0, 4);  // version
    out.push_back(channels);
    putLE(out, sampleRate, 4);
    putLE(out, 0, 4);       // maximum bitrate
    putLE(out, 128000, 4);  // nominal bitrate
    putLE(out, 0, 4);       // minimum bitrate
    out.push_back(0xB8);    // block sizes 256 and 2048
    out.push_back(1);       // framing
    return out;
}

Bytes makeOggVorbis(uint32_t sampleRate, const std::vector<int64_t>& granules, uint32_t serial)
{
    constexpr uint8_t kFirstPage = 2, kLastPage = 4;
    Bytes out = oggPage(serial, 0, 0, vorbisIdentification(sampleRate), kFirstPage);
    uint32_t sequence = 1;
    for (size_t i = 0; i < granules.size(); ++i) {
        // The last granule's page carries the end flag. With no granules, only the identification
        // page is written.
        Bytes page = oggPage(serial, sequence++, granules[i], Bytes(300, 0x55), i + 1 == granules.size() ? kLastPage : 0);
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

AssetFolder::AssetFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "stage-audio-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the pattern holds the real folder name
    // only after this call.
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot make a scratch folder";
    _root = pattern;
    FileUtils& files = FileUtils::getInstance();
    // The old settings have to be read before they are replaced, or the destructor would restore
    // the scratch ones. Folders alive at the same time must therefore end in reverse order of
    // creation.
    _previousRoot = files.getAssetRoot();
    _previousSearchPaths = files.getSearchPaths();
    files.setAssetRoot(_root);
    files.setSearchPaths({"artbase/"});
}

AssetFolder::~AssetFolder()
{
    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot(_previousRoot);
    files.setSearchPaths(_previousSearchPaths);
    std::filesystem::remove_all(_root);
}

std::string AssetFolder::write(const std::string& assetPath, const Bytes& bytes) const
{
    const std::filesystem::path full = std::filesystem::path(_root) / "artbase" / assetPath;
    std::filesystem::create_directories(full.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read as soon as the path is returned.
    std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return full.string();
}

}  // namespace stage::audiotest
