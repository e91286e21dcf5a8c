/*
 * Recognises and unpacks gzip and zlib data with zlib, growing the output piece by piece up to the
 * caller's limit.
 */
#include "particles/Inflate.h"

#include <zlib.h>

#include <algorithm>

namespace stage {

bool looksCompressed(const uint8_t* data, size_t size)
{
    if (size < 2)
        return false;
    const bool gzip = data[0] == 0x1f && data[1] == 0x8b;
    // For 78 9c: the low four bits of 0x78 are 8, the high four 7, and 0x789c = 30876 = 31 * 996.
    const bool zlib = (data[0] & 0x0f) == 8 && (data[0] >> 4) <= 7 && ((data[0] << 8) | data[1]) % 31 == 0;
    return gzip || zlib;
}

std::optional<std::vector<uint8_t>> inflateData(const uint8_t* data, size_t size, size_t maxSize)
{
    z_stream stream{};
    // 15 window bits + 32: detect the gzip or zlib header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> out;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    while (status == Z_OK) {
        const size_t chunk = std::max<size_t>(size * 2, 16384);
        const size_t used = out.size();
        // Still Z_OK here means the stream has not ended, so a full output is a failure.
        if (used >= maxSize) {
            status = Z_MEM_ERROR;
            break;
        }
        out.resize(std::min(used + chunk, maxSize));
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(out.size() - used);
        status = inflate(&stream, Z_NO_FLUSH);
        // Cuts off the unwritten tail, so the next pass continues right after the last byte.
        out.resize(out.size() - stream.avail_out);
        // No progress with room to write: the input ends before the stream does.
        if (status == Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

}  // namespace stage
