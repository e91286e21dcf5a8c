#pragma once
// A surface's pixels resampled once for a quad that rests (same placement frame after frame), so
// the quad is then drawn as a plain unscaled copy, pixman's fastest path. A placement is only
// remembered the first time it is seen and built when it is seen again in the same frame or the
// next, so moving quads never pay for copies they cannot reuse, not even when a looping
// animation brings them back to an old placement.

#include "render/QuadGeometry.h"
#include "render/Renderer.h"

#include <pixman.h>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stage {

struct CopyKey {
    Affine toPixels;
    double width = 0, height = 0;
    Rect sourceRect;
    bool sourceRotated = false, flipX = false, flipY = false;
    Sampling sampling = Sampling::Smooth;
    uint8_t opacity = 255;  // baked into the copy
    uint64_t generation = 0;
    bool operator==(const CopyKey&) const = default;
};

class TransformedCopies {
public:
    // Resampled texels times opacity over the quad's coverage, transparent around it.
    struct Copy {
        Copy(int width_, int height, int x_, int y_);
        ~Copy();
        Copy(const Copy&) = delete;
        Copy& operator=(const Copy&) = delete;
        std::vector<uint32_t> pixels;  // rows of `width`
        int width = 0;
        pixman_image_t* image = nullptr;
        int x = 0, y = 0;  // top left relative to the quad's anchor
        bool opaque = false;  // every pixel of the copy has full alpha
        size_t bytes() const { return pixels.size() * 4; }
    };
    using Builder = std::function<std::unique_ptr<Copy>()>;

    // Placements remembered, with or without a copy: enough for a stroke of cream's stamps of one
    // picture, each resting at a place of its own.
    static constexpr size_t kMaxEntries = 4096;
    static constexpr size_t kMaxBytes = 64u << 20;

    // The copy for `key` in frame `frame` of the renderer: null the first time the key is seen
    // and when it was last seen before the frame before; built by `build` otherwise.
    const Copy* find(const CopyKey& key, uint64_t frame, const Builder& build);
    size_t bytes() const { return _bytes; }

private:
    struct Entry {
        CopyKey key;
        std::unique_ptr<Copy> copy;
        uint64_t lastFrame = 0;
    };
    struct KeyHash {
        size_t operator()(const CopyKey& key) const;
    };
    using Recency = std::list<Entry>;  // the most recently used first
    // Drops the least recently used entries until there is room for one more of `bytesNeeded`.
    void evictFor(size_t bytesNeeded);
    Recency _recency;
    std::unordered_map<CopyKey, Recency::iterator, KeyHash> _byKey;
    size_t _bytes = 0;
};

}  // namespace stage
