#pragma once
// Small sound files made in the tests: PCM WAV, hand-built MPEG audio frames and Ogg Vorbis
// pages (headers and silence only: the length parsers never look at audio data), and an asset
// folder that FileUtils resolves into for the length of a test.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stage::audiotest {

using Bytes = std::vector<uint8_t>;

// RIFF/WAVE building blocks, so tests can arrange chunks as they like.
Bytes wavChunk(const std::string& id, const Bytes& body);  // padded to an even size
Bytes pcmFormatChunk(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample = 16);
Bytes riffWave(const std::vector<Bytes>& chunks);
// 16-bit PCM with `frames` sample frames of a quiet tone.
Bytes makeWav(uint32_t frames, uint32_t sampleRate = 44100, uint16_t channels = 1);

struct MpegStream {
    int version = 3;       // as coded: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = 3;         // 1..3
    int bitrateIndex = 9;  // 128 kbps for MPEG-1 layer III
    int rateIndex = 0;     // 44.1 kHz for MPEG-1
    bool mono = false;
};
// One frame: a header and a zero body of the frame's length.
Bytes mpegFrame(const MpegStream& stream, bool padding = false);
Bytes mpegFrames(int count, const MpegStream& stream = {});
// A first frame holding a Xing ("Xing" or "Info") header, with a frame count when given.
Bytes xingFrame(const MpegStream& stream, const char* tag, std::optional<uint32_t> frames);
Bytes vbriFrame(const MpegStream& stream, uint32_t frames);
// An ID3v2 tag of `size` body bytes (which include a stray frame sync) and an ID3v1 tag.
Bytes id3v2Tag(uint32_t size);
Bytes id3v1Tag();

// Ogg pages (checksums are left zero: the parser does not check them).
Bytes oggPage(uint32_t serial, uint32_t sequence, int64_t granule, const Bytes& body, uint8_t flags = 0);
Bytes vorbisIdentification(uint32_t sampleRate, uint8_t channels = 2);
// An identification page, then one page per granule position, all of one stream.
Bytes makeOggVorbis(uint32_t sampleRate, const std::vector<int64_t>& granules, uint32_t serial = 7);

Bytes concat(const std::vector<Bytes>& parts);

// A scratch asset root (search path "artbase/", as the game's) for one test; the previous
// FileUtils root and search paths come back afterwards.
class AssetFolder {
public:
    AssetFolder();
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Writes artbase/<assetPath>; returns the full path.
    std::string write(const std::string& assetPath, const Bytes& bytes) const;

private:
    std::string _root;
    std::string _previousRoot;
    std::vector<std::string> _previousSearchPaths;
};

}  // namespace stage::audiotest
