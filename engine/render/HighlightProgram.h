#pragma once
// "highLight": red, green and blue times the uniform "highLight", clamped to the pixel's alpha so
// the result stays premultiplied. Used to make a touched sticker glow.

#include "render/Renderer.h"

#include <string>
#include <utility>

namespace stage {

class HighlightProgram : public EffectProgram {
public:
    static constexpr const char* kName = "highLight";
    // The uniform is always "highLight"; another name registers a second copy of the program
    // under a name of its owner's.
    explicit HighlightProgram(std::string name = kName) : EffectProgram(std::move(name)) { setUniform(kName, 1.0f); }

    void apply(uint32_t* pixels, size_t count) const override;
    EffectProgram* clone() const override;
};

}  // namespace stage
