#pragma once
// Scene tests: a scratch asset root (with the "artbase/" search path) and writable folder per
// test, PNG fixtures written into it, and upright pictures read back from render textures.
// Tear-down frees the frame cache and the director, so no test leaks into the next.

#include "ScratchAssets.h"
#include "TestImages.h"

#include "core/Color.h"
#include "core/Ref.h"
#include "io/Image.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <functional>

namespace stage::scenetest {

using testsupport::kBlue, testsupport::kClear, testsupport::kGreen, testsupport::kRed, testsupport::kWhite;
using testsupport::makeImage, testsupport::pixelOf, testsupport::solidImage;

// Quadrants as the picture is seen (rows top-down): red top left, green top right, blue bottom
// left, white bottom right.
inline Image quadrantImage(int width, int height)
{
    return makeImage(width, height, [=](int x, int y) {
        bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
}

// The pixel at design point (x + 0.5, y + 0.5) of an upright picture of a render texture
// (design y up, image rows top-down).
inline Color4B designPixel(const Image& image, int x, int y) { return pixelOf(image, x, image.height() - 1 - y); }

// Within 1 a channel unless a test asks for more.
inline ::testing::AssertionResult nearColor(Color4B actual, Color4B expected, int tolerance = 1)
{
    return testsupport::nearColor(actual, expected, tolerance);
}

class SceneTest : public ::testing::Test, protected testsupport::ScratchAssetRoot {
protected:
    SceneTest() : ScratchAssetRoot("scene", {"artbase/"}, "writable") {}

    void TearDown() override
    {
        // Nodes reach the director as they die (and would make a new one after its tear-down).
        pool.drain();
        SpriteFrameCache::destroyInstance();
        Director::destroyInstance();
    }

    // Draws `draw` into a fresh transparent render texture and reads it back upright.
    static Image render(int width, int height, const std::function<void()>& draw)
    {
        RenderTexture* target = RenderTexture::create(width, height);
        target->beginWithClear(0, 0, 0, 0);
        draw();
        target->end();
        return target->newImage();
    }

    AutoreleasePool pool;
};

}  // namespace stage::scenetest
