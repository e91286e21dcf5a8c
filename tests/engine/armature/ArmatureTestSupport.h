#pragma once
// Armature tests: a scratch asset root (search path "artbase/") holding a small export, a
// headless stage of 200 × 200 pixels showing 200 × 200 points, and a scene to put figures in.
//
// The export "figure/figure.ExportJson" (24 frames a second) has one armature, "figure":
//   body  root at (50, 50), z 0: displays "red.png" (sheet), "green.png" (sheet); shows red
//   arm   child of body at (30, 0), z 2: "blue.png" (sheet)
//   hat   child of body at (0, 30), z 1: "white.png" (a picture beside the export)
// Every picture is 10 × 10 points, anchored in its middle. Movements:
//   "slide"  12 frames, once: arm x +0 → +24 (linear), body opacity 255 → 51
//   "swing"  6 frames, looped: arm rotation 0 → 90
//   "blink"  12 frames, once: body display green at 0, none at 6, red at 9

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "core/Color.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace stage::armaturetest {

inline constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

inline constexpr const char* kExportPath = "figure/figure.ExportJson";

inline constexpr const char* kFigureExport = R"({
  "frameRate": 24,
  "sheets": ["figure-sheet.json"],
  "armatures": [{
    "name": "figure",
    "bones": [
      {"name": "body", "x": 50, "y": 50, "displays": [{"name": "red.png"}, {"name": "green.png"}]},
      {"name": "arm", "parent": "body", "x": 30, "y": 0, "z": 2, "displays": [{"name": "blue.png"}]},
      {"name": "hat", "parent": "body", "x": 0, "y": 30, "z": 1, "displays": [{"name": "white.png"}]}
    ]
  }],
  "animations": [{
    "armature": "figure",
    "movements": [
      {"name": "slide", "duration": 12, "bones": {
        "arm": [{"frame": 0}, {"frame": 12, "x": 24}],
        "body": [{"frame": 0}, {"frame": 12, "opacity": 51}]}},
      {"name": "swing", "duration": 6, "loop": true, "bones": {
        "arm": [{"frame": 0}, {"frame": 6, "rotation": 90}]}},
      {"name": "blink", "duration": 12, "bones": {
        "body": [{"frame": 0, "display": 1}, {"frame": 6, "display": -1}, {"frame": 9, "display": 0}]}}
    ]
  }]
})";

inline constexpr const char* kFigureSheet = R"({
  "texture": "figure-sheet.png",
  "frames": {
    "red.png": {"x": 0, "y": 0, "w": 10, "h": 10},
    "green.png": {"x": 10, "y": 0, "w": 10, "h": 10},
    "blue.png": {"x": 20, "y": 0, "w": 10, "h": 10}
  }
})";

inline Image solidImage(int width, int height, Color4B color)
{
    Image image(width, height);
    for (size_t i = 0; i < image.pixels().size(); i += 4) {
        image.pixels()[i] = color.r;
        image.pixels()[i + 1] = color.g;
        image.pixels()[i + 2] = color.b;
        image.pixels()[i + 3] = color.a;
    }
    return image;
}

// Three 10 × 10 squares side by side: red, green, blue.
inline Image sheetImage()
{
    Image image(30, 10);
    const Color4B colors[] = {kRed, kGreen, kBlue};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) {
            uint8_t* p = image.pixels().data() + (static_cast<size_t>(y) * 30 + x) * 4;
            const Color4B c = colors[x / 10];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

inline ::testing::AssertionResult nearColor(Color4B actual, Color4B expected, int tolerance = 2)
{
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
        return ::testing::AssertionFailure() << "rgba(" << +actual.r << "," << +actual.g << "," << +actual.b << ","
                                             << +actual.a << ") expected rgba(" << +expected.r << "," << +expected.g
                                             << "," << +expected.b << "," << +expected.a << ")";
    return ::testing::AssertionSuccess();
}

class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stage-armature-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        _root = pattern;
        FileUtils& files = FileUtils::getInstance();
        _savedRoot = files.getAssetRoot();
        _savedSearchPaths = files.getSearchPaths();
        files.setAssetRoot(_root);
        files.setSearchPaths({"artbase/"});
        stage = std::make_unique<testkit::HeadlessStage>(testkit::StageOptions{{200, 200}, {200, 200}});

        writeFile("artbase/figure/figure.ExportJson", kFigureExport);
        writeFile("artbase/figure/figure-sheet.json", kFigureSheet);
        writePng("artbase/figure/figure-sheet.png", sheetImage());
        writePng("artbase/figure/white.png", solidImage(10, 10, kWhite));
    }

    void TearDown() override
    {
        stage.reset();  // drains the pool and frees the director and the frame cache
        ArmatureDataManager::destroyInstance();
        FileUtils& files = FileUtils::getInstance();
        files.setAssetRoot(_savedRoot);
        files.setSearchPaths(_savedSearchPaths);
        std::filesystem::remove_all(_root);
    }

    std::string path(const std::string& relative) const { return _root + "/" + relative; }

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

    ArmatureDataManager& store() { return *ArmatureDataManager::getInstance(); }

    // The figure from the export, on stage at `position` in a running scene, one frame drawn.
    Armature* figureOnStage(Vec2 position = {0, 0})
    {
        EXPECT_TRUE(store().addArmatureFileInfo(kExportPath));
        Armature* figure = Armature::create("figure");
        EXPECT_NE(figure, nullptr);
        if (!figure)
            return nullptr;
        figure->setPosition(position);
        Scene* scene = Scene::create();
        scene->addChild(figure);
        stage->run(scene);
        stage->step();
        return figure;
    }

    Color4B at(float x, float y) const { return stage->pixelAt({x, y}); }

    std::unique_ptr<testkit::HeadlessStage> stage;

private:
    std::string _root, _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

// Movement events as they arrive, with the frame they arrived in.
struct HeardEvent {
    MovementEventType type;
    std::string movement;
    uint64_t frame;
    bool operator==(const HeardEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HeardEvent& event)
{
    static const char* names[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
    return out << names[static_cast<int>(event.type)] << " " << event.movement << " @" << event.frame;
}

}  // namespace stage::armaturetest
