/*
 * Resampled copies sit in a list ordered by last use, and a hash map leads from each key to its
 * list node. A lookup moves its node to the front, so eviction takes from the back. The list, the
 * map and the byte total must change together.
 */
#include "render/TransformedCopies.h"

#include <algorithm>
#include <cstring>

namespace stage {

TransformedCopies::Copy::Copy(int width_, int height, int x_, int y_)
    : pixels(static_cast<size_t>(width_) * height), width(width_), x(x_), y(y_)
{
    // The image draws from the storage of `pixels` without owning it, so the vector must not be
    // resized while the image lives.
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
}

TransformedCopies::Copy::~Copy()
{
    if (image)
        pixman_image_unref(image);
}

size_t TransformedCopies::KeyHash::operator()(const CopyKey& key) const
{
    uint64_t h = 0xcbf29ce484222325u;
    const auto mix = [&h](auto value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, std::min(sizeof value, sizeof bits));
        h = (h ^ bits) * 0x100000001b3u;
        h ^= h >> 29;
    };
    // Adding zero turns -0 into 0: equal keys hash alike.
    const Affine& m = key.toPixels;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, key.width, key.height})
        mix(v + 0.0);
    for (float v : {key.sourceRect.origin.x, key.sourceRect.origin.y, key.sourceRect.size.width, key.sourceRect.size.height})
        mix(v + 0.0f);
    mix((key.sourceRotated ? 1u : 0u) | (key.flipX ? 2u : 0u) | (key.flipY ? 4u : 0u) |
        (key.sampling == Sampling::Nearest ? 8u : 0u) | (static_cast<uint32_t>(key.opacity) << 8));
    mix(key.generation);
    return static_cast<size_t>(h);
}

void TransformedCopies::evictFor(size_t bytesNeeded)
{
    // Entries without a copy count towards the entry limit only. With 60 MiB held and 6 MiB
    // needed, the oldest go until at most 58 MiB remain.
    while (!_recency.empty() && (_recency.size() >= kMaxEntries || _bytes + bytesNeeded > kMaxBytes)) {
        Entry& oldest = _recency.back();
        _bytes -= oldest.copy ? oldest.copy->bytes() : 0;
        _byKey.erase(oldest.key);
        _recency.pop_back();
    }
}

const TransformedCopies::Copy* TransformedCopies::find(const CopyKey& key, uint64_t frame, const Builder& build)
{
    auto found = _byKey.find(key);
    if (found == _byKey.end()) {
        evictFor(0);
        _recency.push_front({key, nullptr, frame});
        _byKey.emplace(key, _recency.begin());
        return nullptr;
    }
    // Splicing relinks the node without moving it, so the iterator in the map stays valid.
    _recency.splice(_recency.begin(), _recency, found->second);
    Entry& entry = _recency.front();
    // Tested before `lastFrame` is overwritten: last seen in frame 10, a key rests in frames 10
    // and 11, not in 12.
    const bool resting = frame <= entry.lastFrame + 1;
    entry.lastFrame = frame;
    if (!entry.copy) {
        if (!resting)
            return nullptr;
        std::unique_ptr<Copy> copy = build();
        // The entry stays without a copy, so the next resting lookup builds again.
        if (!copy || copy->bytes() > kMaxBytes)
            return nullptr;
        // Room is made with this entry out of reach: the oldest ones go, never the one asked for.
        Entry kept{key, std::move(copy), frame};
        _byKey.erase(found);
        _recency.pop_front();
        evictFor(kept.copy->bytes());
        _bytes += kept.copy->bytes();
        _recency.push_front(std::move(kept));
        _byKey.emplace(key, _recency.begin());
    }
    // The entry keeps ownership: a later call that evicts it leaves this pointer dangling.
    return _recency.front().copy.get();
}

}  // namespace stage
