#pragma once
// "highLight": red, green and blue times the uniform "highLight", clamped to the pixel's alpha so
// the result stays premultiplied. Used to make a touched sticker glow.

#include "render/Renderer.h"

namespace stage {

class HighlightProgram : public EffectProgram {
public:
    static constexpr const char* kName = "highLight";
    HighlightProgram() : EffectProgram(kName) { setUniform(kName, 1.0f); }

    void apply(uint32_t* pixels, size_t count) const override;
    EffectProgram* clone() const override;
};

}  // namespace stage
