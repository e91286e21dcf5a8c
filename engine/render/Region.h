/*
 * Wraps a pixman_region32_t so that copies own their own boxes and the destructor frees them. Set
 * operations change the region in place, except the inverse, which fills a new one. Boxes are
 * half-open, hence the widths worked out as x2 - x1, and they come out disjoint.
 */
#pragma once
// A pixman region of whole pixels that cleans up after itself.

#include <pixman.h>

#include <span>
#include <utility>

namespace stage {

class Region {
public:
    Region() { pixman_region32_init(&_region); }
    explicit Region(const pixman_box32_t& box) { pixman_region32_init_rect(&_region, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1); }
    // Boxes need not be sorted; overlapping ones merge.
    explicit Region(std::span<const pixman_box32_t> boxes)
    {
        pixman_region32_init_rects(&_region, boxes.data(), static_cast<int>(boxes.size()));
    }
    // Initialised before copying, because pixman_region32_copy() reuses or frees whatever storage
    // the destination already holds. As copying and destruction are declared here, there is no
    // implicit move: std::move() on a Region copies.
    Region(const Region& other) { pixman_region32_init(&_region); pixman_region32_copy(&_region, &other._region); }
    Region& operator=(const Region& other)
    {
        if (this != &other)
            pixman_region32_copy(&_region, &other._region);
        return *this;
    }
    ~Region() { pixman_region32_fini(&_region); }

    bool empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&_region)); }
    pixman_box32_t extents() const { return *pixman_region32_extents(const_cast<pixman_region32_t*>(&_region)); }
    // The span points into the region's own storage, so changing or destroying the region ends it;
    // keep the Region alive while its boxes are read.
    std::span<const pixman_box32_t> boxes() const
    {
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&_region), &count);
        return {boxes, static_cast<size_t>(count)};
    }

    void intersect(const Region& other) { pixman_region32_intersect(&_region, &_region, &other._region); }
    void intersect(const pixman_box32_t& box)
    {
        pixman_region32_intersect_rect(&_region, &_region, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    }
    void translate(int dx, int dy) { pixman_region32_translate(&_region, dx, dy); }
    // Everything inside `bounds` that is not in this region.
    Region inverse(const pixman_box32_t& bounds) const
    {
        Region out;
        pixman_region32_inverse(&out._region, const_cast<pixman_region32_t*>(&_region), const_cast<pixman_box32_t*>(&bounds));
        return out;
    }

    pixman_region32_t* get() { return &_region; }

private:
    pixman_region32_t _region;
};

}  // namespace stage
