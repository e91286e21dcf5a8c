#pragma once

#include <string>

#include <cairo.h>

namespace assetgen {

// A cairo font face for a TrueType file, loaded once per process and kept: cairo caches scaled
// fonts across surfaces, so the face must outlive every picture drawn with it. Thread-safe.
cairo_font_face_t* fontFaceFor(const std::string& file);

}  // namespace assetgen
