// JPEG through libjpeg (turbo). libjpeg reports errors through its error manager, which here
// longjmps back; the function under setjmp keeps only trivially destructible locals.

#include "io/ImageCodecs.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <new>

namespace stage::codec {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void onJpegError(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    cinfo->err->format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg only warns about corrupt or truncated data and then makes up the rest of the picture;
// such files are refused instead.
void onJpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        onJpegError(cinfo);
}

// Photoshop writes CMYK inverted and says so with an Adobe marker; other writers store it plain.
void cmykToRgba(uint8_t* pixels, size_t count, bool inverted)
{
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        unsigned c = pixels[0], m = pixels[1], y = pixels[2], k = pixels[3];
        if (!inverted) {
            c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
        }
        pixels[0] = static_cast<uint8_t>((c * k + 127) / 255);
        pixels[1] = static_cast<uint8_t>((m * k + 127) / 255);
        pixels[2] = static_cast<uint8_t>((y * k + 127) / 255);
        pixels[3] = 255;
    }
}

bool readJpeg(jpeg_decompress_struct& cinfo, JpegErrors& errors, const uint8_t* data, size_t size,
              std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height, std::string& budgetError)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    width = cinfo.image_width;
    height = cinfo.image_height;
    if (!withinPixelBudget(width, height, budgetError))
        return false;

    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;  // grey and colour both expand to RGBA
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || cinfo.output_width != width || cinfo.output_height != height)
        return false;

    pixels.resize(static_cast<size_t>(width) * height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    if (cmyk)
        cmykToRgba(pixels.data(), static_cast<size_t>(width) * height, cinfo.saw_Adobe_marker);
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

bool looksLikeJpeg(const uint8_t* data, size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

std::optional<Image> decodeJpeg(const uint8_t* data, size_t size, std::string& error)
{
    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;

    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    std::string budgetError;
    bool ok = false;
    try {
        ok = readJpeg(cinfo, errors, data, size, pixels, width, height, budgetError);
    } catch (const std::bad_alloc&) {
        std::snprintf(errors.message, sizeof errors.message, "out of memory");
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        error = !budgetError.empty() ? budgetError : errors.message[0] ? errors.message : "unexpected JPEG layout";
        return std::nullopt;
    }
    return Image(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
}

}  // namespace stage::codec
