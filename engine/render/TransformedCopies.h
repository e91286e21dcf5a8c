#pragma once
// A surface's pixels resampled once for a quad that rests (same placement frame after frame), so
// the quad is then drawn as a plain unscaled copy, pixman's fastest path. A placement is only
// remembered the first time it is seen and built the second time, so moving quads never pay for
// copies they cannot reuse.

#include "render/QuadGeometry.h"
#include "render/Renderer.h"

#include <pixman.h>

#include <cstdint>
#include <functional>
#include <memory>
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
        Copy(int width, int height, int x_, int y_);
        ~Copy();
        Copy(const Copy&) = delete;
        Copy& operator=(const Copy&) = delete;
        std::vector<uint32_t> pixels;
        pixman_image_t* image = nullptr;
        int x = 0, y = 0;  // top left relative to the quad's anchor
        bool opaque = false;  // every pixel of the copy has full alpha
        size_t bytes() const { return pixels.size() * 4; }
    };
    using Builder = std::function<std::unique_ptr<Copy>()>;

    static constexpr size_t kMaxEntries = 16;
    static constexpr size_t kMaxBytes = 64u << 20;

    // The copy for `key`: null the first time the key is seen; built by `build` the next time.
    const Copy* find(const CopyKey& key, const Builder& build);
    size_t bytes() const;

private:
    struct Entry {
        CopyKey key;
        std::unique_ptr<Copy> copy;
        uint64_t lastUse = 0;
    };
    void evictFor(size_t bytesNeeded);
    std::vector<Entry> _entries;
    uint64_t _clock = 0;
};

}  // namespace stage
