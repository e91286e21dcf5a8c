#pragma once
// A picture the renderer can draw: premultiplied pixels, a size in points and a sampling mode.
// The pixels are shared, not copied: a render texture keeps drawing into the surface its texture
// shows.

#include "core/Math.h"
#include "core/Ref.h"
#include "core/RefPtr.h"
#include "render/Renderer.h"

#include <string>

namespace stage {

class Image;

class Texture2D : public Ref {
public:
    // `pixelsPerPoint` above 1 for pictures made at the screen's scale (text), so that they keep
    // their size in points. Null for a null surface or a scale that is not positive.
    static Texture2D* createWithSurface(Surface* surface, float pixelsPerPoint = 1);
    // Premultiplies the image's straight pixels. Null when the image is empty or too big.
    static Texture2D* createWithImage(const Image& image, float pixelsPerPoint = 1);

    int getPixelsWide() const { return _surface->width(); }
    int getPixelsHigh() const { return _surface->height(); }
    float getPixelsPerPoint() const { return _pixelsPerPoint; }
    Size getContentSizeInPixels() const;
    Size getContentSize() const;  // in points
    Surface* getSurface() const { return _surface; }

    // The full path the texture was loaded from; empty for textures made in memory.
    const std::string& getFilePath() const { return _filePath; }

    void setAntiAliasTexParameters() { _sampling = Sampling::Smooth; }  // bilinear, the default
    void setAliasTexParameters() { _sampling = Sampling::Nearest; }
    Sampling getSampling() const { return _sampling; }
    bool hasPremultipliedAlpha() const { return true; }

private:
    friend class TextureCache;  // records where a texture was loaded from
    Texture2D(Surface* surface, float pixelsPerPoint) : _surface(surface), _pixelsPerPoint(pixelsPerPoint) {}

    RefPtr<Surface> _surface;
    float _pixelsPerPoint = 1;
    Sampling _sampling = Sampling::Smooth;
    std::string _filePath;
};

}  // namespace stage
