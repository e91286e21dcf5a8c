// PNG through libpng. libpng reports errors by longjmp, so each function that runs libpng under
// setjmp keeps only trivially destructible locals and writes its results into the caller's objects.

#include "io/ImageCodecs.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace stage::codec {

namespace {

// The state that the callbacks below share. libpng gets its address both as error pointer and as
// I/O pointer, so it has to outlive the png struct; decodePng and encodePng keep it as a local and
// destroy the struct before returning.
struct PngSession {
    const uint8_t* data = nullptr;  // reading: the whole file
    size_t size = 0;
    size_t offset = 0;
    std::vector<uint8_t>* output = nullptr;  // writing
    char error[200] = {};
};

// Saves the message, cut to 199 characters if need be, then jumps to the setjmp in readPng or
// writePng, which returns false. The text has to be copied first, since nothing after the jump can
// reach it.
[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->error, sizeof session->error, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are about ancillary chunks libpng already skipped; the picture itself is fine.
void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap, whereas offset plus length
    // might. With 100 bytes and offset 90, a request for 20 exceeds the 10 left and ends the
    // decode.
    if (length > session->size - session->offset)
        png_error(png, "file is truncated");
    std::memcpy(out, session->data + session->offset, length);
    session->offset += length;
}

void appendToOutput(png_structp png, png_bytep bytes, size_t length)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    bool appended = true;
    // The exception is caught here so that it does not unwind through libpng's C frames.
    try {
        session->output->insert(session->output->end(), bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Raised only after the catch block has closed: png_error jumps away, and a longjmp out of a
    // handler would skip the end of exception handling.
    if (!appended)
        png_error(png, "out of memory");
}

// The output is a vector, so there is nothing to flush. A function is still supplied because
// libpng's default flush would treat the I/O pointer as a FILE.
void flushNothing(png_structp) {}

bool readPng(png_structp png, png_infop info, PngSession& session, std::vector<uint8_t>& pixels,
             std::vector<png_bytep>& rows, uint32_t& width, uint32_t& height, std::string& budgetError)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &session, readFromMemory);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // This refusal leaves its reason in budgetError, while a jump leaves it in the session;
    // decodePng chooses between the two.
    if (!withinPixelBudget(width, height, budgetError))
        return false;

    // The file's own colour type, which decides about the grey conversion below. Palette pictures
    // need none, as expanding them already gives RGB.
    int colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette and low-depth grey to 8 bits, transparency chunk to alpha
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);  // only where there is no alpha yet
    png_set_interlace_handling(png);
    // Applies the conversions requested above to the info struct, so the row size checked next is
    // the converted one: 400 bytes for a width of 100.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unexpected row layout after conversion");

    // Within the budget this is at most 256000000 bytes. The row pointers set up next point into
    // this buffer, so it must not be resized until reading is done.
    pixels.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);  // the end chunk must be there: refuses truncated files
    return true;
}

bool writePng(png_structp png, png_infop info, PngSession& session, const Image& image,
              std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &session, appendToOutput, flushNothing);
    // Eight bits per channel with alpha matches Image's own layout, so rows go out unconverted.
    png_set_IHDR(png, info, image.width(), image.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    rows.resize(image.height());
    for (int y = 0; y < image.height(); ++y)
        rows[y] = const_cast<png_bytep>(image.pixelAt(0, y));  // libpng does not write through them
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool looksLikePng(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string& error)
{
    PngSession session;
    session.data = data;
    session.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, since it is also null when png is. The destroy call
    // accepts a null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return std::nullopt;
    }
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    uint32_t width = 0, height = 0;
    std::string budgetError;
    bool ok = false;
    try {
        // The resizes in readPng can throw. Those exceptions pass only through C++ frames and are
        // caught here, so the structs are still destroyed below.
        ok = readPng(png, info, session, pixels, rows, width, height, budgetError);
    } catch (const std::bad_alloc&) {
        std::snprintf(session.error, sizeof session.error, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        error = budgetError.empty() ? std::string(session.error) : budgetError;
        return std::nullopt;
    }
    // The casts fit: the budget check has limited both sides to 16384.
    return Image(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
}

std::vector<uint8_t> encodePng(const Image& image)
{
    std::vector<uint8_t> output;
    PngSession session;
    session.output = &output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<png_bytep> rows;
    bool ok = writePng(png, info, session, image, rows);
    png_destroy_write_struct(&png, &info);
    // Drops whatever was written before the error, so that an empty result means failure and a
    // partial PNG is not handed out.
    if (!ok)
        output.clear();
    return output;
}

}  // namespace stage::codec
