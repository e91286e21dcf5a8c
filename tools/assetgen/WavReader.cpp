/*
 * Walks the chunks of a WAVE file in order, taking the layout from "fmt " and returning at the
 * first "data" chunk, so "fmt " has to come first. Other chunks are skipped.
 */
#include "WavReader.h"

#include <cstdint>
#include <stdexcept>

namespace assetgen {

namespace {

// Going through `uint8_t` stops bytes above 127 from sign-extending; the top byte is widened
// before shifting so it cannot overflow `int`.
uint32_t le32(const std::string& b, size_t at)
{
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t le16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

}  // namespace

std::vector<float> decodeWav(const std::string& bytes, int& sampleRate)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a WAVE file");
    int channels = 0, bits = 0;
    // The condition guarantees a full eight-byte chunk header, so the subtraction that bounds
    // `size` cannot wrap.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        // Streaming writers leave the data size open; the file's end bounds it.
        const size_t size = std::min<size_t>(le32(bytes, at + 4), bytes.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            if (le16(bytes, body) != 1)
                throw std::runtime_error("WAVE file is not PCM");
            channels = le16(bytes, body + 2);
            sampleRate = static_cast<int>(le32(bytes, body + 4));
            bits = le16(bytes, body + 14);
        } else if (id == "data") {
            // `channels` is still 0 here if no "fmt " chunk was read.
            if (channels < 1 || bits != 16 || sampleRate <= 0)
                throw std::runtime_error("WAVE file is not 16-bit PCM");
            // Drops an incomplete last frame: 10 bytes of stereo make 2 frames.
            const size_t frames = size / (2 * channels);
            std::vector<float> samples(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(le16(bytes, body + (f * channels + c) * 2)) / 32768.0f;
                samples[f] = sum / channels;
            }
            return samples;
        }
        // Chunks are padded to even length, so a size of 5 advances 6.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("WAVE file has no data");
}

}  // namespace assetgen
