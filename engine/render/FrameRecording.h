#pragma once
// A screen frame's drawing calls, kept so that the next frame can tell where it draws anything
// differently: only there do its pixels have to be drawn again.

#include "render/Renderer.h"

#include <pixman.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace stage {

struct DrawCall {
    enum class Kind : uint8_t { Clear, Quad, Batch, Solid, Gradient, ClipStencil, ClipContent, EndClip };
    Kind kind = Kind::Clear;
    // The target pixels the call may change; none for the clip brackets, which change pixels
    // only through what is drawn inside them.
    pixman_box32_t bounds{0, 0, 0, 0};
    QuadCommand quad;  // Quad; Solid and Gradient use its size, transform and blend
    // What the quad's texture and program held when the call was made: a call of an unchanged
    // picture or uniform draws the same pixels again.
    uint64_t textureGeneration = 0, programVersion = 0;
    Color4B colors[4];  // Clear and Solid: [0]; Gradient: the corners
    float alphaThreshold = 0;  // ClipContent
    bool inverted = false;     // ClipContent
    uint32_t batch = 0;        // Batch: index into the recording's batches

    bool isClipBracket() const { return kind == Kind::ClipStencil || kind == Kind::ClipContent || kind == Kind::EndClip; }
};

class FrameRecording {
public:
    void clear();
    bool empty() const { return _calls.empty(); }
    const std::vector<DrawCall>& calls() const { return _calls; }
    const QuadBatch& batch(const DrawCall& call) const { return _batches[call.batch]; }
    // How many quads the call draws, as the renderer's statistics count them.
    int quadCount(const DrawCall& call) const;
    // How many quad calls from the `first` on draw the same quad, one on another.
    size_t stackFrom(size_t first) const;
    // Whether any call so far samples `surface`.
    bool samples(const Surface* surface) const;

    // `toPixels` maps design points to the target's pixels, `target` its bounds.
    void addClear(Color4B color, const pixman_box32_t& target);
    void addQuad(const QuadCommand& quad, const AffineTransform& toPixels);
    void addBatch(const QuadBatch& batch, const AffineTransform& toPixels);
    void addSolid(const Size& size, const AffineTransform& transform, Color4B color, BlendFunc blend,
                  const AffineTransform& toPixels);
    void addGradient(const Size& size, const AffineTransform& transform, const Color4B corners[4],
                     const AffineTransform& toPixels);
    void addClipStencil();
    void addClipContent(float alphaThreshold, bool inverted);
    void addEndClip();

    // The pixels where a frame drawn as `current` can differ from one drawn as `previous`, as
    // boxes that may overlap; none when the two cannot be matched call by call (the clip
    // brackets differ), and then everything has to be drawn.
    static std::optional<std::vector<pixman_box32_t>> changedPixels(const FrameRecording& previous,
                                                                    const FrameRecording& current);

private:
    bool sameCall(const DrawCall& a, const FrameRecording& other, const DrawCall& b) const;
    DrawCall& add(DrawCall::Kind kind);

    std::vector<DrawCall> _calls;
    std::vector<QuadBatch> _batches;
};

}  // namespace stage
