/*
 * Checks that Image decodes PNG and JPEG data to straight RGBA, and that it refuses damaged or
 * oversized input with a reason. The fixtures are built in memory: libpng and libjpeg write good
 * files in many layouts, and small helpers then cut them, flip bytes or forge the size in the
 * header. Good files are compared pixel by pixel, exactly for PNG and within a tolerance for JPEG,
 * which is lossy. Files with a forged size keep an otherwise believable header, so that the size
 * itself is what gets refused.
 */
#include "io/Image.h"

#include "IoTestSupport.h"

#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>

namespace stage {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- Fixture writers: files of every layout the decoders must understand ----

struct PngLayout {
    // All three hold libpng's own values and are passed to png_set_IHDR unchanged.
    int colorType, bitDepth, interlace;
};

// Writes a PNG with libpng from raw rows already in the layout's sample format.
Bytes writePng(int width, int height, PngLayout layout, const std::vector<Bytes>& rows,
               const std::vector<png_color>& palette = {}, const Bytes& paletteAlpha = {})
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here, so an error in any later call ends in
    // this branch and gives an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    // Output goes to memory: libpng hands each piece to the callback, which appends it to the
    // vector registered as the io pointer. There is nothing to flush, hence the null last
    // argument.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t length) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType, layout.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alpha table have to be set before png_write_info, which writes the
    // chunks that come ahead of the pixel data.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // The alpha table may be shorter than the palette; entries beyond its end are opaque.
    if (!paletteAlpha.empty())
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    // libpng wants mutable row pointers but does not alter the rows, so the const_cast is
    // harmless. There must be one row for each line of the height given above.
    for (const auto& row : rows)
        pointers.push_back(const_cast<png_bytep>(row.data()));
    // png_write_image runs all passes of an interlaced image itself, so callers pass full rows for
    // both kinds.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Writes a picture of one colour. With no edges or detail, the lossy compression moves the values
// very little, which lets the tests use a tight tolerance.
Bytes writeJpeg(int width, int height, J_COLOR_SPACE space, int components, const Bytes& sample)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // With a null buffer and size 0, libjpeg allocates the output itself and enlarges it as
    // needed. The caller owns the result and releases it with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // jpeg_set_defaults chooses its settings from the input colour space, so that must be set
    // first. Quality is set afterwards, or the defaults would replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), sample.begin(), sample.end());
    // libjpeg advances next_scanline, and the same row is handed over for every line.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not free the buffer, so it can still be copied here.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The CRC-32 that PNG uses, worked out bit by bit with no table. Speed does not matter for the 17
// bytes it is used on.
uint32_t crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // If the low bit is 1, 0 - 1 wraps to all ones and the polynomial is mixed in. If it is 0,
        // the mask is zero and the value is only shifted.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
void putBigEndian32(uint8_t* at, uint32_t v)
{
    at[0] = uint8_t(v >> 24); at[1] = uint8_t(v >> 16); at[2] = uint8_t(v >> 8); at[3] = uint8_t(v);
}

// A PNG whose header claims another size, with the header's checksum made valid again.
Bytes withForgedPngSize(Bytes png, uint32_t width, uint32_t height)
{
    // Signature (8), then the header chunk: length (4), "IHDR" (4), width, height, ...
    putBigEndian32(&png[16], width);
    putBigEndian32(&png[20], height);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, so it is
    // stored at 12 + 17 = 29. If it were left stale, the file would be refused as damaged before
    // its size mattered.
    putBigEndian32(&png[29], crc32(&png[12], 17));
    return png;
}

// Searches the raw bytes and does not step from segment to segment, so it returns the first
// matching pair wherever it stands. A missing marker fails the test but still returns 0, so the
// caller goes on.
size_t findJpegMarker(const Bytes& jpeg, uint8_t marker)
{
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker)
            return i;
    ADD_FAILURE() << "marker not found";
    return 0;
}

// The frame header: FFC0, length (2), precision (1), height (2), width (2), ...
Bytes withForgedJpegSize(Bytes jpeg, uint16_t width, uint16_t height)
{
    size_t frame = findJpegMarker(jpeg, 0xC0);
    // Marker (2), length (2) and precision (1) put the height at offset 5, with the width after it
    // at 7. JPEG headers have no checksum, so nothing else needs updating.
    jpeg[frame + 5] = uint8_t(height >> 8); jpeg[frame + 6] = uint8_t(height);
    jpeg[frame + 7] = uint8_t(width >> 8); jpeg[frame + 8] = uint8_t(width);
    return jpeg;
}

// keep must not be larger than the data.
Bytes chopped(const Bytes& data, size_t keep) { return Bytes(data.begin(), data.begin() + keep); }

Bytes flipped(Bytes data, size_t at)
{
    // The data is a copy, so the caller's good file stays intact. XOR with a nonzero value is
    // certain to change the byte.
    data[at] ^= 0x5A;
    return data;
}

// A picture with every alpha level in use and colours that differ per pixel.
Image patternImage(int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel, row by row. For example, pixel (1, 2) gets 39, 113, 57 and 69;
            // larger sums wrap at 256.
            uint8_t* p = image.pixels().data() + (size_t(y) * width + x) * 4;
            p[0] = uint8_t(x * 37 + y);
            p[1] = uint8_t(y * 53 + 7);
            p[2] = uint8_t((x ^ y) * 19);
            p[3] = uint8_t((x * 11 + y * 29) % 256);
        }
    return image;
}

// ---- PNG ----

TEST(ImagePng, RoundTripKeepsStraightAlphaExactly)
{
    // Pixel (0, 0) has alpha 0 but green 7. Multiplying colour by alpha anywhere on the way would
    // turn that 7 into 0, so exact equality proves the alpha stays straight.
    Image original = patternImage(13, 7);
    Bytes png = original.encodePng();
    ASSERT_FALSE(png.empty());
    std::string error;
    auto decoded = Image::decode(png.data(), png.size(), &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width(), 13);
    EXPECT_EQ(decoded->height(), 7);
    EXPECT_EQ(decoded->pixels(), original.pixels());

    testing::ScratchFolder scratch;
    std::string path = scratch.path("saved.png");
    ASSERT_TRUE(original.savePng(path));
    auto loaded = Image::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels(), original.pixels());
    // An image without pixels encodes to nothing.
    EXPECT_TRUE(Image().encodePng().empty());
}

// Each layout is written from the same pattern and must decode to the same RGBA.
TEST(ImagePng, EveryLayoutDecodesToStraightRgba)
{
    const int w = 9, h = 9;  // big enough that every interlace pass has pixels
    Image pattern = patternImage(w, h);
    // The grey layouts take the pattern's red channel as their level.
    auto grey = [&](int x, int y) { return pattern.pixelAt(x, y)[0]; };
    const std::vector<png_color> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 99, 199}};
    const Bytes paletteAlpha{255, 128, 0};  // the fourth entry stays opaque

    // sample appends the raw bytes of one pixel in the file's layout, and expected gives the RGBA
    // that the decoder should make of it. Both read the same pattern, so a new layout needs only
    // these two functions.
    struct Case {
        const char* name;
        PngLayout layout;
        std::function<void(Bytes& row, int x, int y)> sample;
        std::function<std::array<uint8_t, 4>(int x, int y)> expected;
        bool withPalette = false;
    } cases[] = {
        {"rgba8", {PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE},
         [&](Bytes& r, int x, int y) { r.insert(r.end(), pattern.pixelAt(x, y), pattern.pixelAt(x, y) + 4); },
         [&](int x, int y) { auto p = pattern.pixelAt(x, y); return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}; }},
        {"rgb8 interlaced", {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7},
         [&](Bytes& r, int x, int y) { r.insert(r.end(), pattern.pixelAt(x, y), pattern.pixelAt(x, y) + 3); },
         [&](int x, int y) { auto p = pattern.pixelAt(x, y); return std::array<uint8_t, 4>{p[0], p[1], p[2], 255}; }},
        {"rgba16", {PNG_COLOR_TYPE_RGBA, 16, PNG_INTERLACE_NONE},
         [&](Bytes& r, int x, int y) {
             // Each 8-bit value is written twice, so 200 becomes 0xC8C8 = 51400 = 200 * 257. As
             // both bytes are equal, their order makes no difference.
             for (int c = 0; c < 4; ++c)
                 r.insert(r.end(), 2, pattern.pixelAt(x, y)[c]);  // v * 257 scales back to v
         },
         [&](int x, int y) { auto p = pattern.pixelAt(x, y); return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}; }},
        {"grey8", {PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE}, [&](Bytes& r, int x, int y) { r.push_back(grey(x, y)); },
         [&](int x, int y) { return std::array<uint8_t, 4>{grey(x, y), grey(x, y), grey(x, y), 255}; }},
        {"grey alpha8 interlaced", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_ADAM7},
         [&](Bytes& r, int x, int y) { r.insert(r.end(), {grey(x, y), pattern.pixelAt(x, y)[3]}); },
         [&](int x, int y) { return std::array<uint8_t, 4>{grey(x, y), grey(x, y), grey(x, y), pattern.pixelAt(x, y)[3]}; }},
        {"grey16", {PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE},
         [&](Bytes& r, int x, int y) { r.insert(r.end(), 2, grey(x, y)); },
         [&](int x, int y) { return std::array<uint8_t, 4>{grey(x, y), grey(x, y), grey(x, y), 255}; }},
        {"palette8 with transparency", {PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE},
         [&](Bytes& r, int x, int y) { r.push_back(uint8_t((x + y) % 4)); },
         [&](int x, int y) {
             // At (1, 2) the index is 3, which has no alpha entry, so 9, 99, 199 and 255 are
             // expected. At (1, 1) it is 2: fully transparent, yet its blue must survive.
             int i = (x + y) % 4;
             uint8_t a = i < 3 ? paletteAlpha[i] : 255;
             return std::array<uint8_t, 4>{palette[i].red, palette[i].green, palette[i].blue, a};
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> rows(h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                c.sample(rows[y], x, y);
        // Only the palette case gets the two tables: PNG allows no palette in grey images and no
        // transparency table in layouts with an alpha channel.
        Bytes png = c.withPalette ? writePng(w, h, c.layout, rows, palette, paletteAlpha) : writePng(w, h, c.layout, rows);
        std::string error;
        auto image = Image::decode(png.data(), png.size(), &error);
        ASSERT_TRUE(image) << error;
        // Checked with ASSERT, because the loops below read pixels on the strength of this size.
        ASSERT_EQ(image->width(), w);
        ASSERT_EQ(image->height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto want = c.expected(x, y);
                const uint8_t* got = image->pixelAt(x, y);
                // The extra parentheses keep the macro from splitting the braced list at its
                // commas. ASSERT stops at the first wrong pixel, where EXPECT could report all 81.
                ASSERT_EQ((std::array<uint8_t, 4>{got[0], got[1], got[2], got[3]}), want) << "at " << x << "," << y;
            }
    }
}

TEST(ImagePng, DamagedTruncatedAndOversizedFilesAreRefused)
{
    Bytes good = patternImage(32, 32).encodePng();
    // Makes sure the fixed offsets used below lie inside the file.
    ASSERT_GT(good.size(), 100u);
    // This comes to 51. The header ends at 8 + 25 = 33, which is also where the "header only" case
    // cuts, and the pixel data starts at 41.
    const size_t firstDataByte = 8 + 25 + 8 + 10;  // signature, header chunk, data chunk head, a little in
    // The cuts fall on and between chunk borders; the end chunk is 12 bytes because it holds no
    // data. Byte 18 lies in the width, and its checksum is not renewed. 10000 x 10000 claims 100
    // million pixels, while 16385 x 1 claims so few that only the length of a side can rule it
    // out.
    struct Case {
        const char* name;
        Bytes data;
        const char* reasonContains;
    } cases[] = {
        {"signature only", chopped(good, 8), ""},
        {"header only", chopped(good, 33), ""},
        {"cut in the pixel data", chopped(good, good.size() / 2), ""},
        {"end chunk missing", chopped(good, good.size() - 12), ""},
        {"byte flipped in the header", flipped(good, 18), ""},
        {"byte flipped in the pixel data", flipped(good, firstDataByte), ""},
        {"20000 x 20000", withForgedPngSize(good, 20000, 20000), "too large"},
        {"10000 x 10000", withForgedPngSize(good, 10000, 10000), "too large"},
        {"16385 x 1", withForgedPngSize(good, 16385, 1), "too large"},
        {"garbage after the signature", [] { Bytes b(200, 0xAB); std::copy_n("\x89PNG\r\n\x1a\n", 8, b.begin()); return b; }(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Image::decode(c.data.data(), c.data.size(), &error));
        EXPECT_FALSE(error.empty());
        // An empty reason is found in any message, so cases without a set wording rely on the
        // check above.
        EXPECT_NE(error.find(c.reasonContains), std::string::npos) << error;
    }
    // The error argument may be left out, and input too short to hold a signature is simply
    // refused.
    EXPECT_FALSE(Image::decode(nullptr, 0));
    EXPECT_FALSE(Image::decode(good.data(), 3));
}

// ---- JPEG ----

TEST(ImageJpeg, ColourGreyAndCmykDecodeToRgba)
{
    // The length of sample also gives the number of components. For the inverted CMYK case each
    // colour is ink * black / 255: 255, 0 and 128 with black at 255 come out unchanged.
    struct Case {
        const char* name;
        J_COLOR_SPACE space;
        Bytes sample;
        std::array<int, 3> expectedRgb;
    } cases[] = {
        {"colour", JCS_RGB, {200, 100, 50}, {200, 100, 50}},
        {"grey", JCS_GRAYSCALE, {128}, {128, 128, 128}},
        // Written with an Adobe marker, so stored inverted: full "ink" values mean no ink.
        {"cmyk", JCS_CMYK, {255, 0, 128, 255}, {255, 0, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes jpeg = writeJpeg(24, 16, c.space, static_cast<int>(c.sample.size()), c.sample);
        std::string error;
        auto image = Image::decode(jpeg.data(), jpeg.size(), &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width(), 24);
        ASSERT_EQ(image->height(), 16);
        // Steps of 5 and 7 test 16 spread-out pixels, which is enough for a picture of one colour.
        for (int y = 0; y < 16; y += 5)
            for (int x = 0; x < 24; x += 7) {
                const uint8_t* p = image->pixelAt(x, y);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(p[k], c.expectedRgb[k], 4) << "channel " << k;
                // JPEG has no alpha, so the decoder has to fill in full opacity, and this value is
                // exact.
                EXPECT_EQ(p[3], 255);
            }
    }
}

TEST(ImageJpeg, DamagedTruncatedAndOversizedFilesAreRefused)
{
    Bytes good = writeJpeg(64, 48, JCS_RGB, 3, {10, 220, 30});
    size_t scan = findJpegMarker(good, 0xDA);
    size_t frame = findJpegMarker(good, 0xC0);
    // Offsets count from the frame marker: precision is at 4 and the component count at 9, just
    // after the sizes. libjpeg treats a cut scan or a missing end marker as a mere warning and
    // fills in the rest, so refusing those files depends on the decoder taking warnings seriously.
    struct Case {
        const char* name;
        Bytes data;
        const char* reasonContains;
    } cases[] = {
        {"start marker only", chopped(good, 3), ""},
        {"cut before the scan", chopped(good, scan), ""},
        {"cut in the scan", chopped(good, scan + (good.size() - scan) / 2), ""},
        {"end marker missing", chopped(good, good.size() - 2), ""},
        {"bad sample precision", [&] { Bytes b = good; b[frame + 4] = 3; return b; }(), ""},
        {"bad component count", [&] { Bytes b = good; b[frame + 9] = 0; return b; }(), ""},
        {"20000 x 20000", withForgedJpegSize(good, 20000, 20000), "too large"},
        {"10000 x 10000", withForgedJpegSize(good, 10000, 10000), "too large"},
        {"zero height", withForgedJpegSize(good, 64, 0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Image::decode(c.data.data(), c.data.size(), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reasonContains), std::string::npos) << error;
    }
}

TEST(ImageLoad, RefusedOrMissingFileLogsItsNameAndGivesNothing)
{
    testing::ScratchFolder scratch;
    Bytes good = patternImage(8, 8).encodePng();
    // Half a PNG still has a good signature and header, so the failure comes from decoding and not
    // from an unknown format.
    std::string path = scratch.write("broken.png", chopped(good, good.size() / 2));
    ::testing::internal::CaptureStderr();
    // A file that is present but damaged and one that is absent take different ways to the same
    // empty result. Both calls share one capture, so each name is looked for in the log
    // separately.
    EXPECT_FALSE(Image::load(path));
    EXPECT_FALSE(Image::load(scratch.path("absent.png")));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("broken.png"), std::string::npos) << log;
    EXPECT_NE(log.find("absent.png"), std::string::npos) << log;
}

}  // namespace
}  // namespace stage
