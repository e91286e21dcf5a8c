#include "audio/AudioLength.h"

#include "audio/ByteReader.h"

namespace stage {

std::optional<double> audioLengthSeconds(std::span<const uint8_t> bytes)
{
    audio_detail::ByteReader reader(bytes);
    if (reader.matches(0, "RIFF"))
        return wavLengthSeconds(bytes);
    if (reader.matches(0, "OggS"))
        return oggVorbisLengthSeconds(bytes);
    // MPEG audio has no fixed signature: a tag or a frame may come first.
    return mp3LengthSeconds(bytes);
}

}  // namespace stage
