#pragma once

#include <cairo.h>

namespace assetgen {

// An A8 surface holding the picture's alpha blurred by about `radius` pixels (three box passes,
// close to a Gaussian). The caller owns the surface.
cairo_surface_t* blurredAlpha(cairo_surface_t* picture, double radius);

}  // namespace assetgen
