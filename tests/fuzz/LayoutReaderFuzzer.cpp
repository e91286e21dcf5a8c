// Feeds arbitrary bytes to the layout reader as a ".csb" document, then plays every animation
// of its timeline on the tree for a while and lays the tree out at another size. Nothing may
// crash, leak or hang, whatever the document says.

#include "core/Log.h"
#include "core/Ref.h"
#include "io/FileUtils.h"
#include "layout/ActionTimeline.h"
#include "layout/LayoutReader.h"
#include "scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

// An empty asset root: every picture, sheet, particle file and nested layout is missing.
bool prepare()
{
    stage::setLogLevel(stage::LogLevel::Silent);
    const auto root = std::filesystem::temp_directory_path() / "festoria-fuzz-layout";
    std::filesystem::create_directories(root);
    stage::FileUtils::getInstance().setAssetRoot(root.string());
    stage::FileUtils::getInstance().setSearchPaths({});
    return true;
}

void playThrough(stage::Node* root, stage::ActionTimeline* timeline)
{
    timeline->startWithTarget(root);
    int calls = 0;
    timeline->setLastFrameCallFunc([&calls] { ++calls; });
    timeline->setFrameEventCallFunc([&calls](stage::Node*, const std::string&, int) { ++calls; });
    for (const stage::TimelineAnimation& animation : timeline->getAnimations()) {
        timeline->play(animation.name, calls % 2 == 0);
        for (int frame = 0; frame < 90; ++frame)
            timeline->step(1.0f / 60);
    }
    timeline->gotoFrameAndPause(timeline->getDuration() / 2);
    timeline->setTimeSpeed(7.5f);
    timeline->gotoFrameAndPlay(0, true);
    for (int frame = 0; frame < 30; ++frame)
        timeline->step(1.0f / 60);
    timeline->stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = prepare();
    (void)ready;
    stage::AutoreleasePool pool;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    stage::Node* root = stage::LayoutReader::createNodeFromMemory(text, "fuzz.csb");
    stage::ActionTimeline* timeline = stage::LayoutReader::createTimelineFromMemory(text, "fuzz.csb");
    if (!root || !timeline)
        return 0;
    playThrough(root, timeline);
    root->setContentSize({1136, 640});
    stage::LayoutReader::relayout(root);
    return 0;
}
