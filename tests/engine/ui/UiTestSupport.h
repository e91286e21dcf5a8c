#pragma once
// Widget tests: a headless stage (640 × 960 points on a frame of the same pixels) running an empty
// scene, a scratch asset root with solid-colour PNGs, and fingers delivered as on screen.

#include "core/Color.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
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

inline constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};

inline ::testing::AssertionResult nearColor(Color4B actual, Color4B expected, int tolerance = 2)
{
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
        return ::testing::AssertionFailure() << "rgba(" << +actual.r << "," << +actual.g << "," << +actual.b << ","
                                             << +actual.a << ") expected rgba(" << +expected.r << "," << +expected.g
                                             << "," << +expected.b << "," << +expected.a << ")";
    return ::testing::AssertionSuccess();
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stage-ui-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        _root = pattern;
        FileUtils& files = FileUtils::getInstance();
        _savedRoot = files.getAssetRoot();
        _savedSearchPaths = files.getSearchPaths();
        files.setAssetRoot(_root);
        files.setSearchPaths({});
        stage = std::make_unique<testkit::HeadlessStage>(testkit::StageOptions{{640, 960}, {640, 960}});
        scene = Scene::create();
        stage->run(scene);
        stage->step();
    }

    void TearDown() override
    {
        stage.reset();
        FileUtils& files = FileUtils::getInstance();
        files.setAssetRoot(_savedRoot);
        files.setSearchPaths(_savedSearchPaths);
        std::filesystem::remove_all(_root);
    }

    // A solid picture under the asset root; returns its asset name.
    std::string writePicture(const std::string& name, int width, int height, Color4B color) const
    {
        Image image(width, height);
        for (int i = 0; i < width * height; ++i) {
            uint8_t* p = image.pixels().data() + static_cast<size_t>(i) * 4;
            p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
        }
        const std::filesystem::path full = path(name);
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(FileUtils::getInstance().writeDataToFile(image.encodePng(), full.string()));
        return name;
    }
    std::string writeText(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path full = path(name);
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(FileUtils::getInstance().writeStringToFile(text, full.string()));
        return name;
    }
    std::string path(const std::string& relative) const { return _root + "/" + relative; }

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

private:
    std::string _root, _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

// Records a widget's touch events as "BEGAN", "ENDED", ...
inline void recordTouches(Widget* widget, std::vector<std::string>& log)
{
    widget->addTouchEventListener([&log](Ref*, TouchType type) { log.push_back(nameOf(type)); });
}

}  // namespace stage::uitest
