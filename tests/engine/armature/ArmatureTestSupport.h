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

#include "ScratchAssets.h"
#include "TestImages.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "core/Color.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace stage::armaturetest {

using testsupport::kBlack, testsupport::kBlue, testsupport::kGreen, testsupport::kRed, testsupport::kWhite;
using testsupport::solidImage;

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

// Three 10 × 10 squares side by side: red, green, blue.
inline Image sheetImage()
{
    return testsupport::makeImage(30, 10, [](int x, int) {
        const Color4B colors[] = {kRed, kGreen, kBlue};
        return colors[x / 10];
    });
}

// Within 2 a channel unless a test asks for more.
inline ::testing::AssertionResult nearColor(Color4B actual, Color4B expected, int tolerance = 2)
{
    return testsupport::nearColor(actual, expected, tolerance);
}

class ArmatureTest : public ::testing::Test, protected testsupport::ScratchAssetRoot {
protected:
    ArmatureTest() : ScratchAssetRoot("armature", {"artbase/"}) {}

    void SetUp() override
    {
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
