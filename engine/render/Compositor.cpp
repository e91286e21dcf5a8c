/*
 * Composites either with a pixman call clipped to the region, straight onto the destination, or,
 * for a blend without an operator, by resampling into a scratch buffer that blendRow() then walks
 * box by box.
 */
#include "render/Compositor.h"

#include "render/Blend.h"
#include "render/PixmanImage.h"

namespace stage {

void Compositor::composite(Surface& dest, Region& area, const CompositeSource& source, BlendFunc blend, bool fastPaths)
{
    if (area.empty())
        return;
    const pixman_box32_t ext = area.extents();
    const int width = ext.x2 - ext.x1, height = ext.y2 - ext.y1;
    if (auto op = fastPaths ? pixmanOperatorFor(blend) : std::nullopt) {
        pixman_image_set_clip_region32(dest.pixmanImage(), area.get());
        pixman_image_composite32(*op, source.image, source.mask, dest.pixmanImage(), ext.x1 + source.dx,
                                 ext.y1 + source.dy, 0, 0, ext.x1, ext.y1, width, height);
        // A clip set on the destination image lasts until it is taken off, and would cut later
        // drawing to this area.
        pixman_image_set_clip_region32(dest.pixmanImage(), nullptr);
        return;
    }
    _fragments.resize(static_cast<size_t>(width) * height);
    PixmanImage fragments = PixmanImage::wrap(_fragments.data(), width, height, width * 4);
    // The scratch image begins at the extents' corner, so the region is moved there for clipping
    // and moved back before its boxes address destination rows.
    area.translate(-ext.x1, -ext.y1);
    pixman_image_set_clip_region32(fragments.get(), area.get());
    pixman_image_composite32(PIXMAN_OP_SRC, source.image, source.mask, fragments.get(), ext.x1 + source.dx,
                             ext.y1 + source.dy, 0, 0, 0, 0, width, height);
    area.translate(ext.x1, ext.y1);
    for (const pixman_box32_t& box : area.boxes())
        for (int y = box.y1; y < box.y2; ++y)
            blendRow(_fragments.data() + static_cast<size_t>(y - ext.y1) * width + (box.x1 - ext.x1),
                     dest.row(y) + box.x1, box.x2 - box.x1, blend);
}

}  // namespace stage
