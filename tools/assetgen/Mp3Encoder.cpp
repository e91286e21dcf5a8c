/*
 * Encodes a whole sound in one pass through LAME: settings, one encode call, a flush, and then the
 * info frame written over the start of the result.
 */
#include "Mp3Encoder.h"

#include <memory>
#include <stdexcept>

#include <lame/lame.h>

namespace assetgen {

std::string encodeMp3(const std::vector<float>& samples, int sampleRate)
{
    // lame_close is the deleter, so the encoder is released on the throwing paths as well.
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
    if (!lame)
        throw std::runtime_error("LAME cannot start");
    lame_global_flags* gf = lame.get();
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_in_samplerate(gf, sampleRate);
    lame_set_out_samplerate(gf, 44100);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    // Has to come after the settings above and before the first samples.
    if (lame_init_params(gf) < 0)
        throw std::runtime_error("LAME refuses its settings");

    std::string mp3;
    // One and a quarter bytes per sample plus a fixed reserve: 44100 samples give 55125 + 7200 +
    // 16384 = 78709 bytes.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 + 16384);
    // Samples in -1..1; the right channel is ignored for mono.
    const int written = lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), static_cast<int>(samples.size()),
                                                      buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0)
        throw std::runtime_error("LAME cannot encode");
    // Copied out before the flush, which writes into the same buffer.
    mp3.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
    const int flushed = lame_encode_flush(gf, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0)
        throw std::runtime_error("LAME cannot finish");
    mp3.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(flushed));

    // LAME left room for the info frame at the start; fill it in now that the length is known.
    const size_t tagSize = lame_get_lametag_frame(gf, buffer.data(), buffer.size());
    // The frame replaces as many bytes as it has, so the audio behind it does not move.
    if (tagSize > 0 && tagSize <= mp3.size())
        mp3.replace(0, tagSize, reinterpret_cast<const char*>(buffer.data()), tagSize);
    return mp3;
}

}  // namespace assetgen
