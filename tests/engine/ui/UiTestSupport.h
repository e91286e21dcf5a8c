#pragma once
// Widget tests: a headless stage (640 × 960 points on a frame of the same pixels) running an empty
// scene, a scratch asset root with solid-colour PNGs, and fingers delivered as on screen.

#include "ScratchAssets.h"
#include "TestImages.h"

#include "core/Color.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace stage::uitest {

using ui::Widget;
using TouchType = Widget::TouchEventType;

inline const char* nameOf(TouchType type)
{
    switch (type) {
    case TouchType::BEGAN: return "BEGAN";
    case TouchType::MOVED: return "MOVED";
    case TouchType::ENDED: return "ENDED";
    case TouchType::CANCELED: return "CANCELED";
    }
    return "?";
}

// Test names from the `what` of a case table's rows.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

using testsupport::kBlue, testsupport::kGreen, testsupport::kRed, testsupport::kYellow;

// Within 2 a channel unless a test asks for more.
inline ::testing::AssertionResult nearColor(Color4B actual, Color4B expected, int tolerance = 2)
{
    return testsupport::nearColor(actual, expected, tolerance);
}

class UiTest : public ::testing::Test, protected testsupport::ScratchAssetRoot {
protected:
    UiTest() : ScratchAssetRoot("ui", {}) {}

    void SetUp() override
    {
        stage = std::make_unique<testkit::HeadlessStage>(testkit::StageOptions{{640, 960}, {640, 960}});
        scene = Scene::create();
        stage->run(scene);
        stage->step();
    }

    void TearDown() override { stage.reset(); }

    // A solid picture under the asset root; returns its asset name.
    std::string writePicture(const std::string& name, int width, int height, Color4B color) const
    {
        writePng(name, testsupport::solidImage(width, height, color));
        return name;
    }
    std::string writeText(const std::string& name, const std::string& text) const
    {
        writeFile(name, text);
        return name;
    }

    // The world point at fractions (fx, fy) of a node's content rectangle.
    static Vec2 pointIn(const Node* node, float fx, float fy)
    {
        const Size& size = node->getContentSize();
        return node->convertToWorldSpace({size.width * fx, size.height * fy});
    }
    static Vec2 centerOf(const Node* node) { return pointIn(node, 0.5f, 0.5f); }

    // A finger that goes down, moves through `path` one point a frame, and lifts at the last point.
    void drag(Vec2 from, const std::vector<Vec2>& path)
    {
        stage->touchDown(0, from);
        stage->step();
        for (Vec2 point : path) {
            stage->touchMove(0, point);
            stage->step();
        }
        stage->touchUp(0, path.empty() ? from : path.back());
    }
    // A straight drag in `steps` equal moves, one a frame.
    void dragBy(Vec2 from, Vec2 offset, int steps)
    {
        std::vector<Vec2> points;
        for (int i = 1; i <= steps; ++i)
            points.push_back(from + offset * (static_cast<float>(i) / steps));
        drag(from, points);
    }

    std::unique_ptr<testkit::HeadlessStage> stage;
    Scene* scene = nullptr;
};

// Records a widget's touch events as "BEGAN", "ENDED", ...
inline void recordTouches(Widget* widget, std::vector<std::string>& log)
{
    widget->addTouchEventListener([&log](Ref*, TouchType type) { log.push_back(nameOf(type)); });
}

}  // namespace stage::uitest
