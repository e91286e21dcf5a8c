/*
 * A move-only handle that drops its reference when destroyed, with factories for an image over
 * existing pixels and for a solid colour.
 */
#pragma once
// Owns one reference to a pixman image.

#include <pixman.h>

#include <utility>

namespace stage {

class PixmanImage {
public:
    PixmanImage() = default;
    explicit PixmanImage(pixman_image_t* image) : _image(image) {}
    PixmanImage(PixmanImage&& other) noexcept : _image(std::exchange(other._image, nullptr)) {}
    // Swapping hands the old image to the other handle, which drops it when destroyed.
    PixmanImage& operator=(PixmanImage&& other) noexcept
    {
        std::swap(_image, other._image);
        return *this;
    }
    ~PixmanImage()
    {
        if (_image)
            pixman_image_unref(_image);
    }
    pixman_image_t* get() const { return _image; }

    // A view of premultiplied pixels owned elsewhere.
    static PixmanImage wrap(const uint32_t* pixels, int width, int height, int strideBytes)
    {
        // pixman neither copies nor frees these bits, so the pixels must outlive the image.
        return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, const_cast<uint32_t*>(pixels), strideBytes));
    }
    static PixmanImage solid(uint32_t premultipliedArgb)
    {
        // Times 257 spreads 8 bits evenly over 16: 0xff becomes 0xffff and 0x80 becomes 0x8080.
        auto widen = [](uint32_t v) { return static_cast<uint16_t>((v & 0xff) * 257); };
        pixman_color_t color{widen(premultipliedArgb >> 16), widen(premultipliedArgb >> 8), widen(premultipliedArgb),
                             widen(premultipliedArgb >> 24)};
        return PixmanImage(pixman_image_create_solid_fill(&color));
    }

private:
    pixman_image_t* _image = nullptr;
};

}  // namespace stage
