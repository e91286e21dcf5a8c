/*
 * Builds the fixture that the eating tests run in and the measurements they compare against. The
 * constructor saves the global asset root and search paths, switches them to the built pack, then
 * runs a scene and steps one frame so that the layer is live before a test adds food. The
 * destructor puts the saved settings back. The other helpers draw a disc in memory, measure bite
 * pictures by their alpha, and read results from the last frame and the audio records.
 */
#include "EatTestStage.h"

#include "AssetContract.h"

#include "io/FileUtils.h"
#include "io/Image.h"
#include "scene/Scene.h"
#include "scene/Texture2D.h"

#include <cmath>
#include <cstdlib>

namespace {

stage::testkit::StageOptions plainFrame()
{
    stage::testkit::StageOptions options;
    options.frame = {640, 960};
    return options;
}

// Alpha above the clipping nodes' threshold of 0.05.
constexpr int kStencilAlpha = 13;

// A missing picture is recorded as a non-fatal failure and replaced by a default image, so the
// calling measurement can still return a number.
stage::Image loadPicture(const std::string& picture)
{
    std::optional<stage::Image> image = stage::Image::load(picture);
    if (!image)
        ADD_FAILURE() << picture << " is not in the pack";
    return image ? *image : stage::Image();
}

}  // namespace

EatTestStage::EatTestStage()
    : stage(plainFrame()),
      _previousRoot(stage::FileUtils::getInstance().getAssetRoot()),
      _previousSearchPaths(stage::FileUtils::getInstance().getSearchPaths())
{
    stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
    stage::FileUtils::getInstance().setSearchPaths(kGameSearchPaths);
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::LayerColor::create(stage::Color4B(kBackdrop, 255)));
    layer = stage::Layer::create();
    scene->addChild(layer);
    stage.run(scene);
    stage.step();
}

EatTestStage::~EatTestStage()
{
    stage::FileUtils::getInstance().setSearchPaths(_previousSearchPaths);
    stage::FileUtils::getInstance().setAssetRoot(_previousRoot);
}

stage::Sprite* EatTestStage::createDisc(int side, float radius, stage::Color3B color)
{
    stage::Image image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distance is taken from the pixel's centre. With side 320 and radius 150, column 10
            // in a middle row is about 149.5 away and painted, while column 9 is about 150.5 away
            // and skipped.
            if (std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) > radius)
                continue;
            uint8_t* pixel = image.pixels().data() + (static_cast<size_t>(y) * side + x) * 4;
            pixel[0] = color.r;
            pixel[1] = color.g;
            pixel[2] = color.b;
            pixel[3] = 255;
        }
    }
    return stage::Sprite::createWithTexture(stage::Texture2D::createWithImage(image));
}

EatSprite* EatTestStage::addFood(bool checkEnable)
{
    EatSprite* food = EatSprite::create();
    food->setCheckEnable(checkEnable);
    stage::Sprite* picture = createDisc(kFoodSide, kFoodRadius, kFoodColor);
    picture->setPosition(kFoodCentre);
    food->addSprite(picture);
    food->CloneSprite();
    layer->addChild(food);
    return food;
}

uint64_t EatTestStage::opaquePixelsOf(const std::string& picture)
{
    const stage::Image image = loadPicture(picture);
    uint64_t count = 0;
    // Starts at the first alpha byte and moves one four-byte pixel at a time. Alpha 12 (0.047) is
    // not counted, 13 (0.051) is.
    for (size_t i = 3; i < image.pixels().size(); i += 4)
        count += image.pixels()[i] >= kStencilAlpha;
    return count;
}

float EatTestStage::reachOf(const std::string& picture, int dx, int dy)
{
    const stage::Image image = loadPicture(picture);
    if (image.empty())
        return 0;
    // Pixel rows run top-down, so "up" is a step to a smaller row.
    int x = image.width() / 2, y = image.height() / 2, steps = 0, reach = 0;
    // Walks to the picture's edge and keeps the last opaque step, so gaps on the way do not end
    // the reach. The centre pixel counts as 1, and ten diagonal steps give 10 * 1.414 = 14.1.
    // Leaving the picture is what ends the loop, so dx and dy must not both be 0.
    for (; x >= 0 && y >= 0 && x < image.width() && y < image.height(); x += dx, y -= dy, ++steps)
        if (image.pixelAt(x, y)[3] >= kStencilAlpha)
            reach = steps + 1;
    return static_cast<float>(reach) * std::hypot(static_cast<float>(dx), static_cast<float>(dy));
}

stage::Color3B EatTestStage::shownAt(stage::Vec2 point) const
{
    const stage::Color4B pixel = stage.pixelAt(point);
    return {pixel.r, pixel.g, pixel.b};
}

std::vector<std::string> EatTestStage::effectsPlayed() const
{
    std::vector<std::string> paths;
    for (const stage::AudioRecord& record : audio.backend().records())
        if (record.kind == stage::AudioCall::PlayEffect)
            paths.push_back(record.path);
    return paths;
}

bool closeColor(stage::Color3B a, stage::Color3B b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

stage::Color3B darkened(stage::Color3B color)
{
    // The casts drop fractions: 240, 160, 120 becomes 192, 128, 96, and 203 becomes 162.
    return {static_cast<uint8_t>(color.r * 0.8), static_cast<uint8_t>(color.g * 0.8), static_cast<uint8_t>(color.b * 0.8)};
}
