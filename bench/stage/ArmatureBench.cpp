// A dress-up figure as the game shows it: 40 bones (legs, skirt layers, torso, arms, head, hair,
// face, accessories), each with an ellipse picture of one texel per design point, dancing a
// looped movement in which every bone turns and shifts, so no drawn quad rests.

#include "ArmatureBench.h"

#include "BenchScene.h"

#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "armature/ArmatureDataManager.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/SpriteFrameCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

namespace {

// 240 steps of 1/60 s make 4 s of game time. The dance is 48 frames at 24 a second, so 2 s long,
// and the timed run covers two loops of it.
constexpr int kFrames = 240;
constexpr float kFrameTime = 1.0f / 60;

// x and y go into the export as the offset from the parent bone: shin_l at y -150 hangs below
// thigh_l, not below the feet. width and height only size the generated picture and are not
// exported. An anchorY near 1 hangs a part from its joint, one near 0 stands it on the joint.
struct Part {
    const char* name;
    const char* parent;
    float x, y, width, height, anchorY;
    int z;
};

// Bones and their pictures, parents first; y up from the feet, hips at 300.
constexpr Part kParts[] = {
    {"hips", "", 0, 300, 140, 60, 0.5f, 10},
    {"thigh_l", "hips", -35, 0, 60, 160, 0.95f, 2}, {"thigh_r", "hips", 35, 0, 60, 160, 0.95f, 2},
    {"shin_l", "thigh_l", 0, -150, 50, 150, 0.95f, 1}, {"shin_r", "thigh_r", 0, -150, 50, 150, 0.95f, 1},
    {"foot_l", "shin_l", 0, -140, 70, 35, 0.5f, 3}, {"foot_r", "shin_r", 0, -140, 70, 35, 0.5f, 3},
    {"skirt_back", "hips", 0, 10, 300, 330, 0.97f, 0},
    {"skirt_front", "hips", 0, 0, 280, 300, 0.97f, 11},
    {"frill_0", "hips", 0, -80, 290, 60, 0.5f, 12}, {"frill_1", "hips", 0, -130, 290, 60, 0.5f, 13},
    {"frill_2", "hips", 0, -180, 290, 60, 0.5f, 14}, {"frill_3", "hips", 0, -230, 290, 60, 0.5f, 15},
    {"belt", "hips", 0, 10, 140, 30, 0.5f, 21},
    {"torso", "hips", 0, 20, 130, 150, 0.05f, 20},
    {"bow", "torso", 0, 10, 80, 40, 0.5f, 22},
    {"chest", "torso", 0, 130, 150, 100, 0.8f, 23},
    {"neck", "chest", 0, 0, 40, 50, 0.1f, 19},
    {"necklace", "neck", 0, 10, 60, 20, 0.5f, 24},
    {"head", "neck", 0, 30, 130, 140, 0.1f, 30},
    {"hair_back", "head", 0, 70, 170, 200, 0.5f, 5},
    {"hair_l", "head", -60, 50, 50, 150, 0.8f, 31}, {"hair_r", "head", 60, 50, 50, 150, 0.8f, 31},
    {"hair_front", "head", 0, 110, 150, 80, 0.5f, 36},
    {"bun", "head", 0, 150, 70, 70, 0.5f, 4},
    {"tiara", "head", 0, 140, 80, 30, 0.5f, 37},
    {"veil", "head", 0, 120, 200, 300, 0.9f, 3},
    {"eye_l", "head", -25, 70, 16, 20, 0.5f, 33}, {"eye_r", "head", 25, 70, 16, 20, 0.5f, 33},
    {"nose", "head", 0, 55, 10, 10, 0.5f, 33}, {"mouth", "head", 0, 35, 30, 12, 0.5f, 33},
    {"cheek_l", "head", -40, 45, 20, 14, 0.5f, 32}, {"cheek_r", "head", 40, 45, 20, 14, 0.5f, 32},
    {"upper_l", "chest", -75, 80, 45, 140, 0.9f, 25}, {"upper_r", "chest", 75, 80, 45, 140, 0.9f, 25},
    {"lower_l", "upper_l", 0, -130, 40, 130, 0.9f, 26}, {"lower_r", "upper_r", 0, -130, 40, 130, 0.9f, 26},
    {"hand_l", "lower_l", 0, -125, 40, 45, 0.5f, 27}, {"hand_r", "lower_r", 0, -125, 40, 45, 0.5f, 27},
    {"bracelet_l", "lower_l", 0, -100, 44, 16, 0.5f, 28},
};
static_assert(std::size(kParts) == 40);

// An ellipse in a colour of its own, with a soft rim and transparent corners.
stage::Image ellipse(int width, int height, int seed)
{
    stage::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Texel centres are mapped to -1..1 on both axes, so the ellipse touches the picture's
            // edges whatever its proportions.
            const float dx = (x + 0.5f) / width * 2 - 1, dy = (y + 0.5f) / height * 2 - 1;
            // Alpha is full out to 0.9 of the radius, then falls to 0 at the rim. At 0.95 the
            // value is 0.05 * 10 = 0.5, stored as 127; the clamp keeps the centre at 1 and the
            // corners at 0.
            const float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 10, 0.0f, 1.0f);
            uint8_t* p = image.pixels().data() + (static_cast<size_t>(y) * width + x) * 4;
            // Each remainder is added to a base so that the sum stays below 255 and fits the byte:
            // red is at most 120 + 134 = 254. Seed 4 gives 148 % 135 = 13, so red 133.
            p[0] = static_cast<uint8_t>(120 + seed * 37 % 135);
            p[1] = static_cast<uint8_t>(100 + seed * 53 % 155);
            p[2] = static_cast<uint8_t>(140 + seed * 71 % 115);
            p[3] = static_cast<uint8_t>(edge * 255);
        }
    return image;
}

// The export: every bone turns a few degrees and bobs, out of step with its neighbours.
std::string exportText()
{
    std::string bones, tracks;
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const Part& p = kParts[i];
        char line[512];
        // The display name must match the file writeAssets saves for the same part, "hips.png" for
        // "hips". The comma goes before every entry but the first, which keeps the list valid
        // JSON.
        std::snprintf(line, sizeof line,
                      R"(%s{"name": "%s", "parent": "%s", "x": %g, "y": %g, "z": %d, "displays": [{"name": "%s.png", "anchorY": %g}]})",
                      i ? ",\n" : "", p.name, p.parent, p.x, p.y, p.z, p.name, p.anchorY);
        bones += line;
        // Turns run from 3 to 11 degrees and bobs from 0 to 2 points. Bone 7 gets a turn of 3 + 2
        // * 2 = 7, a bob of 1 and its middle key at frame 16 + 7 = 23. That key lies between 16
        // and 31, inside the 48 frames, and the first and last keys hold the same rotation, so the
        // loop closes without a jump.
        const float turn = 3 + static_cast<float>(i % 5) * 2, bob = static_cast<float>(i % 3);
        std::snprintf(line, sizeof line,
                      R"(%s"%s": [{"frame": 0, "rotation": %g}, {"frame": %d, "rotation": %g, "y": %g}, {"frame": 48, "rotation": %g}])",
                      i ? ",\n" : "", p.name, -turn, 16 + static_cast<int>(i % 16), turn, bob, -turn);
        tracks += line;
    }
    return R"({"frameRate": 24, "armatures": [{"name": "dancer", "bones": [)" + bones +
           R"(]}], "animations": [{"armature": "dancer", "movements": [{"name": "dance", "duration": 48, "loop": true,
           "tweenEasing": "sineInOut", "bones": {)" + tracks + "}}]}]}";
}

// Writes the export and its pictures into a scratch asset root.
std::filesystem::path writeAssets()
{
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "armature-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    const std::filesystem::path root = pattern;
    // The stream is a temporary: it is flushed and closed at the end of the statement, before
    // anything loads the file.
    std::ofstream(root / "dancer.ExportJson") << exportText();
    for (size_t i = 0; i < std::size(kParts); ++i) {
        const Part& p = kParts[i];
        ellipse(static_cast<int>(p.width), static_cast<int>(p.height), static_cast<int>(i))
            .savePng((root / (std::string(p.name) + ".png")).string());
    }
    return root;
}

// Takes the times by value, so sorting leaves the caller's order alone. The index is size * share
// rounded down and capped at the last element: 240 times give index 120 for 0.5 and 237 for 0.99.
// ms must not be empty, since size() - 1 would wrap around.
double percentile(std::vector<double> ms, double share)
{
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * share))];
}

}  // namespace

// Loads the generated export through the engine's own file and armature managers, times the figure
// dancing and then stopped, and prints both results on one line.
void printArmatureBench()
{
    const std::filesystem::path root = writeAssets();
    stage::FileUtils& files = stage::FileUtils::getInstance();
    files.setAssetRoot(root.string());
    {
        stage::AutoreleasePool pool;  // the figure goes before the director does
        if (!stage::ArmatureDataManager::getInstance()->addArmatureFileInfo("dancer.ExportJson"))
            return;
        stage::RefPtr<stage::Armature> dancer = stage::Armature::create("dancer");
        // The bones are laid out upwards from the feet, so the hips start at 200 + 300 = 500.
        dancer->setPosition(kDesignWidth / 2, 200);
        dancer->getAnimation()->play("dance");

        stage::Renderer renderer;
        stage::RefPtr<stage::RenderTarget> screen =
            stage::RenderTarget::createScreen(kFrameWidth, kFrameHeight, stage::Size(kDesignWidth, kDesignHeight));
        std::vector<double> frame, update;
        int quads = 0;
        // Empties both vectors first, so they hold only the latest run's times; quads keeps the
        // count of the last frame drawn.
        auto run = [&](int frames) {
            frame.clear();
            update.clear();
            for (int i = 0; i < frames; ++i) {
                // Binding the target, resetting the counters and clearing come before the clock
                // starts, so they stay out of the figures.
                renderer.pushTarget(screen);
                renderer.resetStats();
                renderer.clear({0, 0, 0, 255});
                const auto start = std::chrono::steady_clock::now();
                dancer->update(kFrameTime);
                const auto updated = std::chrono::steady_clock::now();
                dancer->visit(renderer, stage::AffineTransform::identity());
                const auto drawn = std::chrono::steady_clock::now();
                update.push_back(std::chrono::duration<double, std::milli>(updated - start).count());
                // Measured from start, so a frame's time includes its update: update_ms is a part
                // of median_ms, not an addition to it.
                frame.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
                quads = renderer.stats().quads;
                renderer.popTarget();
            }
        };
        run(kFrames);
        // Read before the resting run, which overwrites both vectors.
        const double median = percentile(frame, 0.5), p99 = percentile(frame, 0.99), updateMs = percentile(update, 0.5);
        // The same figure standing still: its quads rest, so the renderer's cached copies serve.
        dancer->getAnimation()->stop();
        run(kFrames / 4);
        std::printf("armature median_ms=%.2f p99_ms=%.2f update_ms=%.3f quads=%d resting_ms=%.2f\n", median, p99,
                    updateMs, quads, percentile(frame, 0.5));
    }
    // The block above has ended, so the figure, renderer and screen target are gone before the
    // singletons are destroyed.
    stage::ArmatureDataManager::destroyInstance();
    stage::SpriteFrameCache::destroyInstance();
    stage::Director::destroyInstance();
    // The root is reset before its folder is deleted, so FileUtils is not left pointing at a
    // removed path.
    files.setAssetRoot("");
    std::filesystem::remove_all(root);
}

}  // namespace bench
