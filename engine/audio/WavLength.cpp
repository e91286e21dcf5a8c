/*
 * Works out how long a RIFF/WAVE file plays from its chunks, without decoding samples. One walk
 * gathers the format, the data size and the frame count in whatever order they come; the coding
 * then decides which of them give the length. A buffer without a usable format or a data chunk
 * gives nullopt.
 */
#include "audio/AudioLength.h"

#include "audio/ByteReader.h"

#include <algorithm>

namespace stage {

namespace {

using audio_detail::ByteReader;

struct WavFormat {
    uint16_t coding = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
};

// Codings whose every block holds exactly one sample frame.
bool isFramePerBlock(uint16_t coding)
{
    constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;
    return coding == kPcm || coding == kFloat || coding == kALaw || coding == kMuLaw || coding == kExtensible;
}

}  // namespace

std::optional<double> wavLengthSeconds(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    if (!reader.matches(0, "RIFF") || !reader.matches(8, "WAVE"))
        return std::nullopt;

    std::optional<WavFormat> format;
    std::optional<uint64_t> dataBytes;
    std::optional<uint32_t> factFrames;
    // The RIFF size is not trusted (streaming writers leave it wrong); the chunks are walked
    // within the buffer.
    size_t offset = 12;
    while (reader.has(offset, 8)) {
        const uint32_t chunkSize = reader.le32(offset + 4);
        const size_t body = offset + 8;
        const size_t available = reader.size() - body;
        if (reader.matches(offset, "fmt ")) {
            if (chunkSize < 16 || available < 16)
                return std::nullopt;
            format = WavFormat{reader.le16(body), reader.le32(body + 4), reader.le32(body + 8), reader.le16(body + 12)};
        } else if (reader.matches(offset, "data")) {
            // A declared size beyond the buffer is cut to the bytes present.
            dataBytes = std::min<uint64_t>(chunkSize, available);
        } else if (reader.matches(offset, "fact") && chunkSize >= 4 && available >= 4) {
            factFrames = reader.le32(body);
        }
        // Past this check chunkSize is below available, so the next offset stays within the buffer
        // even with the padding byte.
        if (chunkSize >= available)
            break;
        offset = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }

    if (!format || !dataBytes || format->sampleRate == 0)
        return std::nullopt;
    if (isFramePerBlock(format->coding)) {
        if (format->blockAlign == 0)
            return std::nullopt;
        // Integer division drops an incomplete last frame: 176402 bytes in blocks of 4 are 44100
        // frames, 1 second at 44100 Hz.
        return static_cast<double>(*dataBytes / format->blockAlign) / format->sampleRate;
    }
    // In other codings a block need not be one frame, so the stored frame count comes first and
    // the byte rate is the fallback.
    if (factFrames)
        return static_cast<double>(*factFrames) / format->sampleRate;
    if (format->byteRate == 0)
        return std::nullopt;
    return static_cast<double>(*dataBytes) / format->byteRate;
}

}  // namespace stage
