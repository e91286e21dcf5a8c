#pragma once
// Scene tests: a scratch asset root (with the "artbase/" search path) and writable folder per
// test, PNG fixtures written into it, and upright pictures read back from render textures.
// Tear-down frees the frame cache and the director, so no test leaks into the next.

#include "core/Color.h"
#include "core/Ref.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "scene/Director.h"
#include "scene/RenderTexture.h"
#include "scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace stage::scenetest {

inline Image makeImage(int width, int height, const std::function<Color4B(int x, int y)>& pixel)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = pixel(x, y);
            uint8_t* p = image.pixels().data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

inline Image solidImage(int width, int height, Color4B color)
{
    return makeImage(width, height, [=](int, int) { return color; });
}

inline constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0};

// Quadrants as the picture is seen (rows top-down): red top left, green top right, blue bottom
// left, white bottom right.
inline Image quadrantImage(int width, int height)
{
    return makeImage(width, height, [=](int x, int y) {
        bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
}

inline Color4B pixelOf(const Image& image, int x, int y)
{
    const uint8_t* p = image.pixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The pixel at design point (x + 0.5, y + 0.5) of an upright picture of a render texture
// (design y up, image rows top-down).
inline Color4B designPixel(const Image& image, int x, int y) { return pixelOf(image, x, image.height() - 1 - y); }

inline ::testing::AssertionResult nearColor(Color4B actual, Color4B expected, int tolerance = 1)
{
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
        return ::testing::AssertionFailure() << "rgba(" << +actual.r << "," << +actual.g << "," << +actual.b << ","
                                             << +actual.a << ") expected rgba(" << +expected.r << "," << +expected.g
                                             << "," << +expected.b << "," << +expected.a << ")";
    return ::testing::AssertionSuccess();
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stage-scene-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        _root = pattern;
        FileUtils& files = FileUtils::getInstance();
        _savedRoot = files.getAssetRoot();
        _savedSearchPaths = files.getSearchPaths();
        files.setAssetRoot(_root);
        files.setSearchPaths({"artbase/"});
        files.setWritablePath(path("writable"));
    }

    void TearDown() override
    {
        // Nodes reach the director as they die (and would make a new one after its tear-down).
        pool.drain();
        SpriteFrameCache::destroyInstance();
        Director::destroyInstance();
        FileUtils& files = FileUtils::getInstance();
        files.setAssetRoot(_savedRoot);
        files.setSearchPaths(_savedSearchPaths);
        files.setWritablePath("");
        std::filesystem::remove_all(_root);
    }

    std::string path(const std::string& relative) const { return _root + "/" + relative; }

    // Writes a file under the asset root, making its folders; returns its full path.
    std::string writeFile(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path full = path(relative);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }
    std::string writePng(const std::string& relative, const Image& image) const
    {
        std::vector<uint8_t> png = image.encodePng();
        return writeFile(relative, std::string(png.begin(), png.end()));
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

private:
    std::string _root, _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

}  // namespace stage::scenetest
