#pragma once
// The CPU renderer. Pixels are premultiplied 32-bit ARGB (pixman's a8r8g8b8). The scene graph
// draws in immediate mode: a node's visit hands the renderer textured quads, solid quads and
// clip brackets, each with the node's world transform in design points; the renderer maps design
// points to the pixels of the current target.

#include "core/Color.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/RefPtr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace stage {

class FrameRecording;
class Image;
class Region;
class TexelBlocks;
class TransformedCopies;
class VisibleTexels;

// GL blend factors, so blend functions read the same as in layouts and particle files.
enum BlendFactor : uint32_t {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 0x0300,
    BLEND_ONE_MINUS_SRC_COLOR = 0x0301,
    BLEND_SRC_ALPHA = 0x0302,
    BLEND_ONE_MINUS_SRC_ALPHA = 0x0303,
    BLEND_DST_ALPHA = 0x0304,
    BLEND_ONE_MINUS_DST_ALPHA = 0x0305,
    BLEND_DST_COLOR = 0x0306,
    BLEND_ONE_MINUS_DST_COLOR = 0x0307,
};

struct BlendFunc {
    uint32_t src = BLEND_ONE;
    uint32_t dst = BLEND_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;

    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA (normal drawing)
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                  // ONE, ZERO (replace)
};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BLEND_ONE, BLEND_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BLEND_SRC_ALPHA, BLEND_ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{BLEND_ONE, BLEND_ZERO};

enum class Sampling { Smooth, Nearest };

// A block of premultiplied ARGB pixels, rows top-down in memory unless the owner says otherwise
// (render targets keep bottom-up rows; see RenderTarget).
class Surface : public Ref {
public:
    static Surface* create(int width, int height);  // cleared to transparent; null when too big
    // Premultiplies straight RGBA pixels.
    static Surface* createFromImage(const Image& image);

    int width() const { return _width; }
    int height() const { return _height; }
    int stride() const { return _stride; }  // in bytes
    uint32_t* data() { return _pixels.data(); }
    const uint32_t* data() const { return _pixels.data(); }
    uint32_t* row(int y) { return _pixels.data() + static_cast<size_t>(y) * (_stride / 4); }
    const uint32_t* row(int y) const { return _pixels.data() + static_cast<size_t>(y) * (_stride / 4); }
    pixman_image_t* pixmanImage() const { return _image; }
    void clear(Color4B color);  // straight colour, stored premultiplied
    // Renewed by every change through the renderer or clear(); lets caches of derived pixels
    // expire. No two surfaces ever share a generation, so a surface made where a freed one lay
    // is never taken for it.
    uint64_t generation() const { return _generation; }
    void touch();
    // The renderer's cache of this surface's pixels already resampled for a resting quad.
    TransformedCopies& transformedCopies() const;
    // The renderer's record of where this surface's pictures have texels that can show.
    VisibleTexels& visibleTexels() const;
    // The renderer's copies of this surface's small pictures laid out for sampling.
    TexelBlocks& texelBlocks() const;

    ~Surface() override;

private:
    Surface(int width, int height);
    int _width = 0, _height = 0, _stride = 0;
    std::vector<uint32_t> _pixels;
    pixman_image_t* _image = nullptr;
    uint64_t _generation;
    mutable std::unique_ptr<TransformedCopies> _copies;
    mutable std::unique_ptr<VisibleTexels> _visible;
    mutable std::unique_ptr<TexelBlocks> _blocks;
};

// A named pixel function applied to a quad's texels before blending, with float uniforms.
class EffectProgram : public Ref {
public:
    void setUniform(const std::string& name, float value);
    float getUniform(const std::string& name, float fallback = 0.0f) const;
    bool hasUniform(const std::string& name) const { return _uniforms.count(name) != 0; }
    const std::string& getName() const { return _name; }
    // Renewed whenever a uniform is set; no two programs share one.
    uint64_t version() const { return _version; }
    // Rewrites premultiplied pixels in place; results stay valid premultiplied values.
    virtual void apply(uint32_t* pixels, size_t count) const = 0;
    // A copy with the same uniforms, so each sprite can hold its own uniform values (autoreleased).
    virtual EffectProgram* clone() const = 0;

protected:
    explicit EffectProgram(std::string name);
    // For clone(): the other program's uniforms.
    void copyUniformsFrom(const EffectProgram& other);

private:
    std::map<std::string, float> _uniforms;
    std::string _name;
    uint64_t _version;
};

// Programs by name. "highLight" is registered at start: red, green and blue times the uniform
// "highLight" (1.0 leaves pixels as they are), clamped to the pixel's alpha.
class ProgramCache {
public:
    static ProgramCache& getInstance();
    void addProgram(EffectProgram* program);  // keyed by its name; replaces an older one
    EffectProgram* getProgram(const std::string& name) const;  // null when unknown

private:
    ProgramCache();
    std::map<std::string, RefPtr<EffectProgram>> _programs;
};

// A textured quad: the rectangle (0,0)-(size) in the node's space, mapped by `transform` into
// the current target's design space, showing `sourceRect` of the texture (pixels, top-left origin).
// Texels are sampled at the centres of the target pixels the quad covers, clamped to the edges of
// `sourceRect` (neighbours in a sheet never bleed in).
struct QuadCommand {
    const Surface* texture = nullptr;
    Rect sourceRect;        // in texture pixels, origin top left, as the area lies in the texture
    // The sheet stores the frame turned 90° clockwise: sourceRect is then the frame's height wide
    // and its width high, and the frame's top-left corner is the area's top-right corner.
    bool sourceRotated = false;
    Size size;              // quad size in design points
    AffineTransform transform;
    bool flipX = false, flipY = false;
    Color3B color = Color3B::WHITE;  // multiplies the texels
    uint8_t opacity = 255;           // multiplies the texels
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Sampling sampling = Sampling::Smooth;
    const EffectProgram* program = nullptr;
    bool operator==(const QuadCommand&) const = default;
};

// Many quads of one texture area, blend and sampling, each with its own placement, size, tint and
// opacity, as a particle system draws them. Drawn with the same pixels as one QuadCommand each,
// in order; what is the same for all of them is worked out once.
struct QuadBatch {
    struct Quad {
        AffineTransform transform;
        Size size;
        Color3B color = Color3B::WHITE;
        uint8_t opacity = 255;
        bool operator==(const Quad&) const = default;
    };
    const Surface* texture = nullptr;
    Rect sourceRect;  // in texture pixels, origin top left
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Sampling sampling = Sampling::Smooth;
    std::vector<Quad> quads;
    bool operator==(const QuadBatch&) const = default;
};

// A render target: a surface plus the mapping from design points to its pixels.
// The screen's target maps the visible design area onto the frame with rows top-down. Offscreen
// targets keep the bottom-up row order of GPU framebuffers: row 0 of the surface is the bottom
// of the picture. So a texture made from such a surface shows upside down unless flipped, and
// reading back (readPixelsUpright) gives an upright picture.
class RenderTarget : public Ref {
public:
    // Screen target of `pixelWidth` × `pixelHeight` showing `designSize` points.
    static RenderTarget* createScreen(int pixelWidth, int pixelHeight, Size designSize);
    // Offscreen target with bottom-up rows, `pointsToPixels` pixels per point.
    static RenderTarget* createOffscreen(int pixelWidth, int pixelHeight, float pointsToPixels = 1.0f);

    Surface* surface() const { return _surface; }
    bool isBottomUp() const { return _bottomUp; }
    bool isScreen() const { return !_bottomUp; }
    // Design points to target pixels (pixel centres at half-integers).
    const AffineTransform& designToPixels() const { return _designToPixels; }
    Size designSize() const { return _designSize; }
    // Straight RGBA8, rows top-down, whatever the surface's row order.
    std::vector<uint8_t> readPixelsUpright() const;

private:
    RenderTarget() = default;
    RefPtr<Surface> _surface;
    bool _bottomUp = false;
    AffineTransform _designToPixels;
    Size _designSize;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Targets nest in any order; drawing goes to the innermost.
    void pushTarget(RenderTarget* target);
    void popTarget();
    RenderTarget* currentTarget() const;

    void clear(Color4B color);  // the whole current target (inside the current clip)
    void drawQuad(const QuadCommand& quad);
    void drawQuads(const QuadBatch& batch);
    // A solid rectangle (0,0)-(size) under `transform`; colour is straight RGBA.
    void drawSolid(const Size& size, const AffineTransform& transform, Color4B color,
                   BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED);
    // Per-corner colours (bottom-left, bottom-right, top-left, top-right), for gradient layers.
    void drawGradient(const Size& size, const AffineTransform& transform, const Color4B corners[4]);

    // Clipping. Between beginClipStencil() and beginClipContent() everything drawn builds the
    // stencil (its alpha only). Content drawn until endClip() shows where the stencil's alpha is
    // above `alphaThreshold` (or, inverted, where it is not). Clips nest.
    void beginClipStencil();
    void beginClipContent(float alphaThreshold, bool inverted);
    void endClip();

    // Fast paths (pixman operators, cached resampled copies) on by default; off, every quad goes
    // through the general blend loop, which tests and benchmarks compare them with.
    void setFastPathsEnabled(bool enabled);
    // Quad batches covering many pixels are drawn on this many threads, each drawing a band of
    // the target's rows: the same pixels as on one. By default half the cores, one to four; the
    // threads start with the first batch big enough for them.
    void setThreads(int threads);
    int threads() const;

    // Partial redraw, off by default: a screen target's drawing calls are kept until the target
    // is popped, and only the pixels where they differ from the calls of the last frame drawn
    // on that target are drawn again; the rest of its pixels are the last frame's, which are the
    // same. Nothing may change the screen's pixels between frames but the renderer (the renderer
    // notices a change by the surface's generation and then draws everything). Offscreen targets
    // are drawn at once as before; one that the frame has already sampled makes the renderer
    // draw what it has kept at once, so every call sees the pixels it would have seen.
    void setPartialRedraw(bool enabled);
    // The next kept frame is drawn whole, as after the screen's pixels were lost.
    void redrawWholeScreen();

    // Statistics of the frame so far (reset by resetStats()).
    struct Stats { int quads = 0; int skipped = 0; };
    const Stats& stats() const { return _stats; }
    void resetStats() { _stats = {}; }

    struct Impl;

private:
    // Draws `quad` `times` times, one on another.
    void drawQuadTimes(const QuadCommand& quad, int times);
    // Draws the kept calls onto the target they were kept for, only inside `limit` when given.
    void drawKeptCalls(const FrameRecording& calls, const Region* limit);
    // Draws the calls kept so far of a frame that cannot be kept whole, and the rest of it at once.
    void stopKeepingCalls();
    // The end of a kept frame: draws it where it differs from the last one.
    void finishKeptFrame();

    std::unique_ptr<Impl> _impl;
    Stats _stats;
};

}  // namespace stage
