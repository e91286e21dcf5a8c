#include "render/TransformedCopies.h"

#include <algorithm>

namespace stage {

TransformedCopies::Copy::Copy(int width, int height, int x_, int y_)
    : pixels(static_cast<size_t>(width) * height), x(x_), y(y_)
{
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
}

TransformedCopies::Copy::~Copy()
{
    if (image)
        pixman_image_unref(image);
}

size_t TransformedCopies::bytes() const
{
    size_t total = 0;
    for (const Entry& e : _entries)
        total += e.copy ? e.copy->bytes() : 0;
    return total;
}

void TransformedCopies::evictFor(size_t bytesNeeded)
{
    auto oldest = [this] {
        return std::min_element(_entries.begin(), _entries.end(),
                                [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    };
    while (!_entries.empty() && (_entries.size() >= kMaxEntries || bytes() + bytesNeeded > kMaxBytes))
        _entries.erase(oldest());
}

const TransformedCopies::Copy* TransformedCopies::find(const CopyKey& key, const Builder& build)
{
    ++_clock;
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == _entries.end()) {
        evictFor(0);
        _entries.push_back({key, nullptr, _clock});
        return nullptr;
    }
    it->lastUse = _clock;
    if (!it->copy) {
        std::unique_ptr<Copy> copy = build();
        if (!copy || copy->bytes() > kMaxBytes)
            return nullptr;
        Entry entry{key, std::move(copy), _clock};
        _entries.erase(it);
        evictFor(entry.copy->bytes());
        _entries.push_back(std::move(entry));
        return _entries.back().copy.get();
    }
    return it->copy.get();
}

}  // namespace stage
