#pragma once
// Blend functions: GL factor pairs on premultiplied pixels, mapped onto pixman operators where
// one computes the same thing, and a general loop for the rest.

#include "render/Renderer.h"

#include <pixman.h>

#include <optional>

namespace stage {

// Our pixels are premultiplied, so a source factor of SRC_ALPHA (meant for straight colours)
// would apply alpha twice: it is read as ONE.
BlendFunc normalizedBlend(BlendFunc blend);

// The pixman operator computing `blend` (normalised) exactly, if there is one.
std::optional<pixman_op_t> pixmanOperatorFor(BlendFunc blend);

// dst = src × srcFactor + dst × dstFactor per channel, clamped to a valid premultiplied pixel.
void blendRow(const uint32_t* src, uint32_t* dst, int count, BlendFunc blend);

}  // namespace stage
