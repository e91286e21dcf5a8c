#pragma once
// Turns a drawn stencil into the pixels that pass its alpha test.

#include "render/Region.h"
#include "render/Renderer.h"

namespace stage {

// The alpha a stencil pixel must exceed to pass. A threshold of 1 or more switches the alpha
// test off (any drawn pixel passes), as engines do for the default threshold.
uint32_t stencilAlphaLimit(float alphaThreshold);

// Pixels inside `box` whose alpha is above `alphaLimit`.
Region passingPixels(const Surface& stencil, const pixman_box32_t& box, uint32_t alphaLimit);

}  // namespace stage
