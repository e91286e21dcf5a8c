/*
 * Works out the playing time of MPEG audio from frame headers alone. Tags at both ends narrow the
 * range, then the first frame findFrame accepts fixes the version, layer and sample rate of the
 * stream. A frame count in an info header gives the length at once; otherwise the frames are
 * walked and their durations added, with findFrame called again to get past bytes that do not fit.
 */
#include "audio/AudioLength.h"

#include "audio/ByteReader.h"

namespace stage {

namespace {

using audio_detail::ByteReader;

enum MpegVersion { kMpeg25 = 0, kMpeg2 = 2, kMpeg1 = 3 };  // as coded in the header

struct FrameHeader {
    int version = 0;
    int layer = 0;  // 1, 2 or 3
    int sampleRate = 0;
    bool mono = false;
    size_t length = 0;       // bytes, header included
    int samplesPerFrame = 0;
};

// kbps by [MPEG-1 ? 0 : 1][layer - 1][bitrate index]; index 0 (free format) and 15 are refused.
constexpr int kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

std::optional<FrameHeader> parseFrameHeader(const ByteReader& reader, size_t offset)
{
    if (!reader.has(offset, 4))
        return std::nullopt;
    const uint32_t word = reader.be32(offset);
    // Eleven sync bits are tested, not twelve, because the next one belongs to the version field
    // and is 0 for MPEG-2.5.
    if ((word & 0xFFE00000u) != 0xFFE00000u)
        return std::nullopt;
    const int version = (word >> 19) & 3;
    const int layerBits = (word >> 17) & 3;
    const int bitrateIndex = (word >> 12) & 15;
    const int rateIndex = (word >> 10) & 3;
    const int padding = (word >> 9) & 1;
    // These refusals also protect the code below: layer bits 0, bitrate index 15 and rate index 3
    // would index past the tables, and a zero bitrate could give a length of 0, on which the frame
    // walk would never advance.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;

    FrameHeader header;
    header.version = version;
    header.layer = 4 - layerBits;
    // MPEG-2 halves the MPEG-1 rates and MPEG-2.5 quarters them: 44100 becomes 22050 or 11025.
    header.sampleRate = kMpeg1SampleRates[rateIndex] >> (version == kMpeg1 ? 0 : version == kMpeg2 ? 1 : 2);
    header.mono = ((word >> 6) & 3) == 3;
    const int bitrate = kBitrates[version == kMpeg1 ? 0 : 1][header.layer - 1][bitrateIndex] * 1000;
    if (header.layer == 1) {
        header.samplesPerFrame = 384;
        header.length = static_cast<size_t>((12 * bitrate / header.sampleRate + padding) * 4);
    } else {
        header.samplesPerFrame = (header.layer == 3 && version != kMpeg1) ? 576 : 1152;
        // MPEG-1 layer III at 128 kbps and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, or 418
        // with padding.
        header.length = static_cast<size_t>(header.samplesPerFrame / 8 * bitrate / header.sampleRate + padding);
    }
    return header;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b)
{
    // Bitrate is left out because it may change from frame to frame within one stream.
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// The first offset in [from, end) that holds a whole frame (of the same stream as `reference`,
// when given) followed by another frame of that stream, or by the end. Two frames in a row keep a
// stray sync pattern in garbage from passing for audio.
std::optional<size_t> findFrame(const ByteReader& reader, size_t from, size_t end, const FrameHeader* reference)
{
    for (size_t pos = from; pos + 4 <= end; ++pos) {
        if (reader.u8(pos) != 0xFF)
            continue;
        auto header = parseFrameHeader(reader, pos);
        if (!header || (reference && !sameStream(*header, *reference)) || header->length > end - pos)
            continue;
        const size_t next = pos + header->length;
        // Too few bytes remain for another header, so this passes as the last frame.
        if (next + 4 > end)
            return pos;
        auto following = parseFrameHeader(reader, next);
        if (following && sameStream(*header, *following))
            return pos;
    }
    return std::nullopt;
}

size_t skipId3v2Tags(const ByteReader& reader)
{
    size_t offset = 0;
    while (reader.matches(offset, "ID3") && reader.has(offset, 10)) {
        uint32_t size = 0;
        for (size_t i = 6; i < 10; ++i) {
            const uint8_t b = reader.u8(offset + i);
            if (b & 0x80)
                return offset;  // not a valid tag size: let the frame search deal with it
            // Each byte holds seven bits of the size: 0, 0, 2, 1 means 2 * 128 + 1 = 257.
            size = size << 7 | b;
        }
        const bool hasFooter = reader.u8(offset + 5) & 0x10;
        // The stored size excludes the header and footer. An overlong size can carry the offset
        // past the buffer; matches() then ends the loop, and the caller rejects a start beyond the
        // end.
        offset += 10 + size + (hasFooter ? 10 : 0);
    }
    return offset;
}

size_t endBeforeId3v1Tag(const ByteReader& reader)
{
    constexpr size_t kTagSize = 128;
    if (reader.size() >= kTagSize && reader.matches(reader.size() - kTagSize, "TAG"))
        return reader.size() - kTagSize;
    return reader.size();
}

struct InfoFrame {
    std::optional<uint32_t> frames;  // audio frames after the info frame, when it says
};

// A Xing/Info or VBRI header in the first frame: the frame carries no audio.
std::optional<InfoFrame> readInfoFrame(const ByteReader& reader, size_t pos, const FrameHeader& header)
{
    // The Xing tag sits behind the side information, whose size varies: 36 bytes into an MPEG-1
    // stereo frame, 21 for mono.
    const size_t sideInfo = header.version == kMpeg1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
    const size_t xing = pos + 4 + sideInfo;
    if (reader.matches(xing, "Xing") || reader.matches(xing, "Info")) {
        InfoFrame info;
        constexpr uint32_t kFramesFlag = 1;
        if (reader.has(xing + 4, 8) && (reader.be32(xing + 4) & kFramesFlag))
            info.frames = reader.be32(xing + 8);
        return info;
    }
    // VBRI has a fixed place, whatever the version and channel mode.
    const size_t vbri = pos + 4 + 32;
    if (reader.matches(vbri, "VBRI")) {
        InfoFrame info;
        if (reader.has(vbri + 14, 4))
            info.frames = reader.be32(vbri + 14);
        return info;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> mp3LengthSeconds(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    const size_t end = endBeforeId3v1Tag(reader);
    const size_t start = skipId3v2Tags(reader);
    if (start >= end)
        return std::nullopt;
    auto first = findFrame(reader, start, end, nullptr);
    if (!first)
        return std::nullopt;
    const FrameHeader stream = *parseFrameHeader(reader, *first);

    size_t pos = *first;
    if (auto info = readInfoFrame(reader, pos, stream)) {
        // With 2000 frames of 1152 samples at 44100 Hz this gives about 52.2 seconds.
        if (info->frames)
            return static_cast<double>(*info->frames) * stream.samplesPerFrame / stream.sampleRate;
        // Without a count the info frame is stepped over, so its silence is not added to the sum.
        pos += stream.length;
    }

    double seconds = 0;
    while (pos + 4 <= end) {
        auto header = parseFrameHeader(reader, pos);
        if (header && sameStream(*header, stream) && header->length <= end - pos) {
            seconds += static_cast<double>(header->samplesPerFrame) / header->sampleRate;
            pos += header->length;
            continue;
        }
        // Searching from the next byte guarantees progress. If nothing more fits the stream, the
        // time summed so far is the result.
        auto resync = findFrame(reader, pos + 1, end, &stream);
        if (!resync)
            break;
        pos = *resync;
    }
    return seconds;
}

}  // namespace stage
