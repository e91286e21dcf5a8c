#pragma once
// Running scripts in tests: a fresh folder per test (data, shots, assets), a small frame, and an
// engine host that starts a scene the test builds. Scene classes are named as a game names its
// layers, so `scene` conditions can see them.

#include "script/EngineHost.h"
#include "script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace stage {
class Scene;
}

namespace festoria::script::testing {

struct ScriptResult {
    int exitCode = -1;
    std::string output;
};

class ScriptTest : public ::testing::Test {
protected:
    static constexpr float kWidth = 320, kHeight = 480;  // design points, and the frame's pixels

    ScriptTest();
    ~ScriptTest() override;

    // Runs the script on a scene made once the stage exists ...
    ScriptResult run(const std::string& script, const std::function<stage::Scene*()>& makeScene);
    // ... or against a host of the test's own.
    ScriptResult run(const std::string& script, ScriptHost& host);
    // The starter of an engine host that shows the scene on a design as large as the frame.
    static EngineHost::Starter showing(const std::function<stage::Scene*()>& makeScene);
    ScriptOptions options() const;
    std::filesystem::path dataFolder() const { return _folder / "data"; }
    std::filesystem::path shotsFolder() const { return _folder / "shots"; }
    std::filesystem::path assetFolder() const { return _folder / "assets"; }
    const std::vector<ServiceChoice>& serviceAnswers() const { return _serviceAnswers; }

private:
    std::filesystem::path _folder;
    std::vector<ServiceChoice> _serviceAnswers;
};

// Files the scenes load: a PNG of the given size, a silent mono WAV of the given length.
void writePng(const std::filesystem::path& path, int width, int height);
void writeWav(const std::filesystem::path& path, double seconds);

}  // namespace festoria::script::testing
