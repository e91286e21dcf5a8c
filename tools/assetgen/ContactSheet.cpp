/*
 * Draws the pack's pictures into one cairo image, six to a row, and saves it as a PNG. Each
 * picture is loaded, shrunk if needed, centred on a checkered cell and labelled underneath. The
 * finished sheet is encoded into memory first and then handed to writeFileIfChanged, so an
 * identical sheet leaves the file on disk alone.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <cairo.h>

#include "Files.h"
#include "FontLibrary.h"

namespace assetgen {

namespace {

// Sizes are in pixels. Each column takes kCell + kGap and each row kCell + kLabel + kGap, with one
// more gap at the left and top, so the sheet is always 12 + 6 * 212 = 1284 wide.
constexpr int kColumns = 6;
constexpr int kCell = 200;
constexpr int kLabel = 34;
constexpr int kGap = 12;

// Cairo delivers the PNG in pieces, so each call must append to the string behind closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void drawChecker(cairo_t* cr, double x, double y, double size)
{
    const double square = 10;
    for (int row = 0; row * square < size; ++row) {
        for (int col = 0; col * square < size; ++col) {
            const double shade = (row + col) % 2 ? 0.76 : 0.84;  // dark enough for white particles
            cairo_set_source_rgb(cr, shade, shade, shade + 0.03);
            // The last row and column are cut to fit: a size of 25 would end in a strip 5 wide.
            cairo_rectangle(cr, x + col * square, y + row * square, std::min(square, size - col * square),
                            std::min(square, size - row * square));
            cairo_fill(cr);
        }
    }
}

}  // namespace

void writeContactSheet(const std::filesystem::path& packRoot, const std::vector<std::string>& pictures,
                       const std::vector<std::string>& fontFiles, const std::filesystem::path& sheet)
{
    // Rounds up, so 13 pictures take 3 rows.
    const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
    const int width = kGap + kColumns * (kCell + kGap);
    // At least one row keeps the sheet a sensible size when there are no pictures.
    const int height = kGap + std::max(1, rows) * (kCell + kLabel + kGap);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The face belongs to the font cache, so it is not destroyed here. Without a font file cairo's
    // default face is used.
    if (!fontFiles.empty())
        cairo_set_font_face(cr, fontFaceFor(fontFiles.front()));
    cairo_set_font_size(cr, 12);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double x = kGap + static_cast<double>(i % kColumns) * (kCell + kGap);
        const double y = kGap + static_cast<double>(i / kColumns) * (kCell + kLabel + kGap);
        drawChecker(cr, x, y, kCell);
        cairo_surface_t* picture = cairo_image_surface_create_from_png((packRoot / pictures[i]).c_str());
        // A picture that cannot be loaded leaves its bare checker and label, and the sheet goes
        // on.
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
            // Shrinks but never enlarges: 400x100 is drawn at 200x50, 75 below the cell's top.
            const double scale = std::min(1.0, kCell / std::max(w, h));
            cairo_save(cr);
            cairo_translate(cr, x + (kCell - w * scale) / 2, y + (kCell - h * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, picture, 0, 0);
            // The filter belongs to the current source pattern, so it has to be set after the
            // source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(picture);
        // The file name, and the size, under the cell; long names keep their end.
        std::string label = pictures[i];
        // Counted in bytes: three dots plus the last 29 keep the label at 32.
        if (label.size() > 32)
            label = "..." + label.substr(label.size() - 29);
        cairo_set_source_rgb(cr, 0.3, 0.25, 0.35);
        cairo_move_to(cr, x + 2, y + kCell + 15);
        cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    // No bytes at all means the encoder failed, and an existing sheet must not be replaced by an
    // empty file.
    if (png.empty())
        throw std::runtime_error(sheet.string() + ": cannot draw the contact sheet");
    writeFileIfChanged(sheet, png);
}

}  // namespace assetgen
