#include "audio/AudioLength.h"

#include "audio/ByteReader.h"

namespace stage {

namespace {

using audio_detail::ByteReader;

constexpr size_t kPageHeaderSize = 27;

struct Page {
    uint64_t granule = 0;
    uint32_t serial = 0;
    size_t bodyOffset = 0;
    size_t bodySize = 0;
    size_t end = 0;
};

// A page that starts at `offset` and lies wholly inside the buffer.
std::optional<Page> readPage(const ByteReader& reader, size_t offset)
{
    if (!reader.matches(offset, "OggS") || !reader.has(offset, kPageHeaderSize) || reader.u8(offset + 4) != 0)
        return std::nullopt;
    const size_t segments = reader.u8(offset + 26);
    if (!reader.has(offset + kPageHeaderSize, segments))
        return std::nullopt;
    Page page;
    page.granule = reader.le64(offset + 6);
    page.serial = reader.le32(offset + 14);
    page.bodyOffset = offset + kPageHeaderSize + segments;
    for (size_t i = 0; i < segments; ++i)
        page.bodySize += reader.u8(offset + kPageHeaderSize + i);
    if (!reader.has(page.bodyOffset, page.bodySize))
        return std::nullopt;
    page.end = page.bodyOffset + page.bodySize;
    return page;
}

// The sample rate from a Vorbis identification header at the start of the page's body.
std::optional<uint32_t> vorbisSampleRate(const ByteReader& reader, const Page& page)
{
    constexpr size_t kIdentificationSize = 30;
    const size_t at = page.bodyOffset;
    if (page.bodySize < kIdentificationSize || reader.u8(at) != 1 || !reader.matches(at + 1, "vorbis"))
        return std::nullopt;
    const uint32_t version = reader.le32(at + 7);
    const uint8_t channels = reader.u8(at + 11);
    const uint32_t rate = reader.le32(at + 12);
    if (version != 0 || channels == 0 || rate == 0)
        return std::nullopt;
    return rate;
}

// The next page at or after `from`, skipping damaged bytes up to the next capture pattern.
std::optional<Page> nextPage(const ByteReader& reader, size_t from)
{
    for (size_t pos = from; reader.has(pos, kPageHeaderSize); ++pos) {
        if (auto page = readPage(reader, pos))
            return page;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> oggVorbisLengthSeconds(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    auto first = readPage(reader, 0);
    if (!first)
        return std::nullopt;
    auto rate = vorbisSampleRate(reader, *first);
    if (!rate)
        return std::nullopt;

    uint64_t lastGranule = 0;
    for (auto page = nextPage(reader, first->end); page; page = nextPage(reader, page->end)) {
        // Other logical streams (a multiplexed file) are ignored, and so are negative granules:
        // -1 marks a page on which no packet ends.
        if (page->serial == first->serial && static_cast<int64_t>(page->granule) >= 0)
            lastGranule = page->granule;
    }
    return static_cast<double>(lastGranule) / *rate;
}

}  // namespace stage
