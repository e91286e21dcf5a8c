#pragma once
// Playing lengths of sound files, read from their headers without decoding any audio, so the
// recording backend knows when a one-shot effect would end. Each parser returns nullopt for
// input it cannot make sense of (garbage, truncated headers, unsupported codings).

#include <cstdint>
#include <optional>
#include <span>

namespace stage {

// PCM (and other fixed-block) WAV from its fmt and data chunks; compressed WAV from its fact
// chunk, or else from the byte rate. A data chunk cut short counts the bytes that are there.
std::optional<double> wavLengthSeconds(std::span<const uint8_t> bytes);

// MPEG audio (layers I-III, MPEG-1/2/2.5): the frame count of a Xing/Info or VBRI header when the
// first frame holds one, otherwise the sum of the frames, resynchronising over damaged stretches.
// Leading ID3v2 and trailing ID3v1 tags are skipped.
std::optional<double> mp3LengthSeconds(std::span<const uint8_t> bytes);

// Ogg Vorbis: the last granule position of the Vorbis stream over its sample rate. Pages that are
// cut short or damaged are skipped.
std::optional<double> oggVorbisLengthSeconds(std::span<const uint8_t> bytes);

// Picks the parser by the file's signature (RIFF/WAVE, OggS, otherwise MPEG audio).
std::optional<double> audioLengthSeconds(std::span<const uint8_t> bytes);

}  // namespace stage
