#pragma once
// Layout tests: a headless stage (640 × 960 points) running an empty scene, a scratch asset root
// with the "artbase/" search path, tiny PNG pictures and JSON documents written into it, and the
// log lines a call writes. Tear-down frees the director and its caches.

#include "core/Log.h"
#include "core/RefPtr.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace stage::layouttest {

// The lines written to stderr while `work` runs.
inline std::vector<std::string> logLinesOf(const std::function<void()>& work)
{
    ::testing::internal::CaptureStderr();
    work();
    std::istringstream text(::testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stage-layout-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        _root = pattern;
        FileUtils& files = FileUtils::getInstance();
        _savedRoot = files.getAssetRoot();
        _savedSearchPaths = files.getSearchPaths();
        files.setAssetRoot(_root);
        files.setSearchPaths({"artbase/"});
        stage = std::make_unique<testkit::HeadlessStage>(testkit::StageOptions{{640, 960}, {640, 960}});
        scene = Scene::create();
        stage->run(scene);
        stage->step();
    }

    void TearDown() override
    {
        scene = nullptr;
        stage.reset();
        SpriteFrameCache::destroyInstance();
        FileUtils& files = FileUtils::getInstance();
        files.setAssetRoot(_savedRoot);
        files.setSearchPaths(_savedSearchPaths);
        std::filesystem::remove_all(_root);
    }

    std::string path(const std::string& relative) const { return _root + "/" + relative; }

    // Writes a file under "artbase/"; returns the asset name.
    std::string writeAsset(const std::string& name, const std::string& content) const
    {
        const std::filesystem::path full = path("artbase/" + name);
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(FileUtils::getInstance().writeStringToFile(content, full.string()));
        return name;
    }
    std::string writePicture(const std::string& name, int width, int height) const
    {
        Image image(width, height);
        for (size_t i = 0; i < image.pixels().size(); ++i)
            image.pixels()[i] = 200;
        std::vector<uint8_t> png = image.encodePng();
        return writeAsset(name, std::string(png.begin(), png.end()));
    }

    std::unique_ptr<testkit::HeadlessStage> stage;
    RefPtr<Scene> scene;

private:
    std::string _root, _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

}  // namespace stage::layouttest
