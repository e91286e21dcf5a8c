// A scene's layout read from its file, tree and timeline, with warm caches: the cost a scene
// change pays before its first frame.

#include "LayoutBench.h"

#include "core/Ref.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "layout/LayoutReader.h"
#include "scene/Director.h"
#include "scene/SpriteFrameCache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

namespace {

// An odd number of runs gives the sorted times a true middle, index 50 of 101.
constexpr int kPanels = 30, kRuns = 101;

// Fills every byte with 180, alpha included, so the picture is a uniform, partly transparent grey.
void writePicture(const std::string& path, int width, int height)
{
    stage::Image image(width, height);
    std::fill(image.pixels().begin(), image.pixels().end(), uint8_t{180});
    stage::FileUtils::getInstance().writeDataToFile(image.encodePng(), path);
}

// The nine nodes of a panel, of every kind; with the panels, 300 nodes.
std::string panelChildren(int panel)
{
    std::string children;
    for (int i = 0; i < 9; ++i) {
        // Names such as p4_2 are unique across the layout, and busyLayout's tracks find their
        // nodes by them, so the two formats must change together.
        const std::string name = "\"name\": \"p" + std::to_string(panel) + "_" + std::to_string(i) + "\"";
        const std::string at = ", \"position\": [" + std::to_string(10 + 20 * i) + ", 30]";
        std::string node;
        // Nine children over six cases: 6, 7 and 8 repeat the first three kinds, so each panel has
        // four sprites, two buttons, an image view, a check box and one node from the default
        // case.
        switch (i % 6) {
        case 0: node = "{\"type\": \"Sprite\", " + name + at + ", \"picture\": \"pic" + std::to_string(i % 4) + ".png\"}"; break;
        case 1: node = "{\"type\": \"Sprite\", " + name + at + ", \"picture\": \"frame" + std::to_string(i % 8) + ".png\", \"resource\": \"frame\", \"scale\": 0.5}"; break;
        case 2: node = "{\"type\": \"Button\", " + name + at + ", \"normal\": \"pic0.png\", \"pressed\": \"pic1.png\", \"disabled\": \"pic2.png\"}"; break;
        case 3: node = "{\"type\": \"ImageView\", " + name + at + ", \"picture\": \"pic3.png\", \"edge\": {\"top\": true}}"; break;
        case 4: node = "{\"type\": \"CheckBox\", " + name + at + ", \"background\": \"pic0.png\", \"cross\": \"pic1.png\"}"; break;
        default:
            // Every third panel gets a text, 10 in all, and the other 20 a plain node. The font
            // macro is a string literal joined in at compile time, so its path must be valid
            // inside a JSON string.
            node = panel % 3 == 0 ? "{\"type\": \"Text\", " + name + at + ", \"text\": \"Hello\", \"font\": \"" STAGE_TEST_FONT "\", \"fontSize\": 20}"
                                  : "{\"type\": \"Node\", " + name + at + ", \"rotation\": 15, \"opacity\": 200}";
        }
        children += (i ? ", " : "") + node;
    }
    return children;
}

// Writes the layout as JSON text, gathering panels and tracks in one pass so that each track names
// a node made in the same step.
std::string busyLayout()
{
    std::string panels, tracks;
    for (int p = 0; p < kPanels; ++p) {
        panels += (p ? ",\n" : "") + std::string("{\"type\": \"Panel\", \"name\": \"panel") + std::to_string(p) +
                  "\", \"size\": [200, 60], \"position\": [0, " + std::to_string(30 * p) +
                  "], \"edge\": {\"left\": 0, \"right\": 0}, \"children\": [" + panelChildren(p) + "]}";
        // Animates children 0 to 2 of each panel. The separator depends on whether tracks is
        // empty, not on i, because the list runs on across panels.
        for (int i = 0; i < 3; ++i)
            tracks += std::string(tracks.empty() ? "" : ",\n") + "{\"node\": \"p" + std::to_string(p) + "_" +
                      std::to_string(i) + "\", \"property\": \"position\", \"keyframes\": [{\"frame\": 0, \"value\": [0, 0], " +
                      "\"ease\": \"backOut\"}, {\"frame\": 30, \"value\": [100, 40]}]}";
    }
    // Starts with a comma, so it needs at least one track before it, and therefore at least one
    // panel.
    tracks += ",\n{\"node\": \"panel0\", \"property\": \"opacity\", \"keyframes\": [{\"frame\": 0, \"value\": 0}, {\"frame\": 20, \"value\": 255}]}";
    return "{\"sheets\": [\"sheet.json\"], \"root\": {\"name\": \"root\", \"size\": [640, 960], \"children\": [\n" + panels +
           "]},\n\"timeline\": {\"animations\": [{\"name\": \"in\", \"start\": 0, \"end\": 30}], \"tracks\": [" + tracks + "]}}";
}

}  // namespace

void printLayoutBench()
{
    std::string folder = (std::filesystem::temp_directory_path() / "stage-layout-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so from here on folder holds the real
    // directory name. On failure nothing is printed.
    if (!mkdtemp(folder.data()))
        return;
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.setAssetRoot(folder);
    files.setSearchPaths({});
    for (int i = 0; i < 4; ++i)
        writePicture(folder + "/pic" + std::to_string(i) + ".png", 64, 48);
    writePicture(folder + "/sheet.png", 256, 32);
    std::string frames;
    // Eight 32-pixel frames side by side: the last starts at x = 224 and ends at 256, the width of
    // the sheet picture.
    for (int i = 0; i < 8; ++i)
        frames += std::string(i ? ", " : "") + "\"frame" + std::to_string(i) + ".png\": {\"x\": " + std::to_string(32 * i) +
                  ", \"y\": 0, \"w\": 32, \"h\": 32}";
    files.writeStringToFile("{\"texture\": \"sheet.png\", \"frames\": {" + frames + "}}", folder + "/sheet.json");
    files.writeStringToFile(busyLayout(), folder + "/Busy.csb");

    std::vector<double> ms;
    {
        // The block closes the pool before the singletons are destroyed below.
        stage::AutoreleasePool pool;
        // Runs 0 to kRuns inclusive, 102 loads, of which the first is not recorded.
        for (int run = 0; run <= kRuns; ++run) {  // the first run warms the caches
            const auto start = std::chrono::steady_clock::now();
            stage::LayoutReader::Layout layout = stage::LayoutReader::createLayout("Busy.csb");
            const auto end = std::chrono::steady_clock::now();
            if (!layout.root)
                return;
            if (run > 0)
                ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            // Releases the run's autoreleased objects so they do not pile up over the runs; the
            // clock has already stopped, so this is not in the timing.
            pool.drain();
        }
    }
    std::sort(ms.begin(), ms.end());
    // With 101 times, 99.99 truncates to index 99, the second slowest.
    const size_t p99 = std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99));
    // Ten nodes per panel are the panel and its nine children; the root is not counted.
    std::printf("layout_load median_ms=%.2f p99_ms=%.2f nodes=%d\n", ms[ms.size() / 2], ms[p99], kPanels * 10);

    stage::SpriteFrameCache::destroyInstance();
    stage::Director::destroyInstance();
    std::filesystem::remove_all(folder);
}

}  // namespace bench
