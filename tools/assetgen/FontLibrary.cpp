/*
 * Opens font files through FreeType and caches the resulting cairo faces by path. Callers borrow
 * the pointer and must not destroy it.
 */
#include "FontLibrary.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetgen {

cairo_font_face_t* fontFaceFor(const std::string& file)
{
    static std::mutex mutex;
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;

    // Held through loading too, since the map and the FreeType library are shared by all threads.
    std::lock_guard lock(mutex);
    if (!library && FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType cannot start");
    if (auto found = faces.find(file); found != faces.end())
        return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0)
        throw std::runtime_error(file + ": not a font FreeType can read");
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Only successful loads are stored, so a failed file is tried again next time.
    faces.emplace(file, cairoFace);
    return cairoFace;
}

}  // namespace assetgen
