// The celebration overlay from the built pack: a burst of particle systems that start by
// themselves and go once spent, and one cheer per overlay.

#include "particleLayer.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"
#include "support/TestFiles.h"

#include "io/FileUtils.h"
#include "particles/ParticleSystem.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Runs the overlay on a headless stage against the built pack and judges it by three things: the
// particle systems in its node tree, the pixels drawn, and the sounds recorded. The fixture points
// the file settings at the pack, puts a plain coloured layer on the stage and restores the asset
// root afterwards. Each test adds overlays with celebrate and then moves time forward by hand, so
// what is seen depends on how far the stage was advanced.
constexpr const char* kCheer = "sound/celebrate/cheer.mp3";

stage::testkit::StageOptions phoneFrame()
{
    stage::testkit::StageOptions options;
    options.frame = {540, 960};  // a phone's shape, at half the pixels of a real one
    options.widenToFrame = true;
    return options;
}

class ParticleLayerTest : public testing::Test {
protected:
    // The members, the stage among them, are built before this body, so the pack becomes the asset
    // root only after previousRoot has been read.
    ParticleLayerTest()
    {
        useAssetRoot(FESTORIA_RESOURCES);
        stage::Scene* scene = stage::Scene::create();
        // The pixel test compares against this exact colour, so the two have to change together.
        sceneLayer = stage::LayerColor::create({255, 246, 250, 255});
        scene->addChild(sceneLayer);
        stage.run(scene);
        stage.step();
    }
    ~ParticleLayerTest() override { stage::FileUtils::getInstance().setAssetRoot(previousRoot); }

    static void useAssetRoot(const std::string& root)
    {
        stage::FileUtils::getInstance().setAssetRoot(root);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
    }

    // Returns null when the overlay cannot be created, and then adds nothing to the scene.
    particleLayer* celebrate()
    {
        particleLayer* overlay = particleLayer::create();
        if (overlay)
            sceneLayer->addChild(overlay);
        return overlay;
    }

    // The visitor returns false for each node to keep the walk going. The pointers are not owned
    // and go stale once spent systems leave the tree, so collect them again after a long advance.
    static std::vector<stage::ParticleSystem*> particlesOf(stage::Node* overlay)
    {
        std::vector<stage::ParticleSystem*> systems;
        overlay->enumerateNodes([&](stage::Node* node) {
            if (auto* system = dynamic_cast<stage::ParticleSystem*>(node))
                systems.push_back(system);
            return false;
        });
        return systems;
    }

    int cheersPlayed() const
    {
        int count = 0;
        // The comparison adds 1 or 0, so other sounds and other kinds of audio call leave the
        // count alone.
        for (const stage::AudioRecord& record : audio.backend().records())
            count += record.kind == stage::AudioCall::PlayEffect && record.path == kCheer;
        return count;
    }

    // Declared first, and read before the constructor body replaces the root.
    std::string previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    FakePlatformServices services;
    stage::testkit::HeadlessStage stage{phoneFrame()};
    RecordedAudio audio;
    stage::Layer* sceneLayer = nullptr;
};

TEST_F(ParticleLayerTest, BurstsWithACheerAndTheParticlesGoOnceSpent)
{
    particleLayer* overlay = celebrate();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(cheersPlayed(), 1);

    const std::vector<stage::ParticleSystem*> systems = particlesOf(overlay);
    ASSERT_GE(systems.size(), 3u);
    stage.advance(0.5);
    for (stage::ParticleSystem* system : systems)
        EXPECT_GT(system->getParticleCount(), 0) << system->getName() << " does not emit on its own";

    // Long after the scene would have moved on, the burst is over and has cleared itself away.
    stage.advance(8);
    // Collected afresh, since the earlier pointers belong to systems that should be gone by now.
    EXPECT_TRUE(particlesOf(overlay).empty());
    // Only the particle systems leave; the overlay itself stays on the layer.
    EXPECT_EQ(overlay->getParent(), sceneLayer);
    EXPECT_EQ(cheersPlayed(), 1);
}

TEST_F(ParticleLayerTest, TheBurstFillsTheTallScreenFromTopToBottom)
{
    celebrate();
    stage.advance(1.2);
    const stage::Size visible = stage.director().getVisibleSize();
    // Some confetti in each quarter of the screen's height.
    for (int quarter = 0; quarter < 4; ++quarter) {
        // For a height of 960, quarter 1 would run from 240 to 480.
        const float low = visible.height * quarter / 4, high = visible.height * (quarter + 1) / 4;
        bool coloured = false;
        // Samples a grid 6 points apart, 2 points in from the edges, and stops at the first pixel
        // that differs from the background.
        for (float y = low + 2; y < high - 2 && !coloured; y += 6)
            for (float x = 2; x < visible.width - 2 && !coloured; x += 6) {
                const stage::Color4B pixel = stage.pixelAt({x, y});
                coloured = pixel.r != 255 || pixel.g != 246 || pixel.b != 250;
            }
        EXPECT_TRUE(coloured) << "nothing in quarter " << quarter;
    }
}

TEST_F(ParticleLayerTest, TwoOverlaysInARowCheerTwiceAndBothBurst)
{
    particleLayer* first = celebrate();
    stage.advance(0.2);
    particleLayer* second = celebrate();
    stage.advance(0.3);
    EXPECT_EQ(cheersPlayed(), 2);
    // At this point the first overlay is 0.5 seconds old and the second 0.3. Counting them
    // separately keeps one burst from hiding the lack of the other.
    for (particleLayer* overlay : {first, second}) {
        int particles = 0;
        for (stage::ParticleSystem* system : particlesOf(overlay))
            particles += system->getParticleCount();
        EXPECT_GT(particles, 0);
    }
}

// A layout without the node "particle": the same burst, no cheer.
TEST_F(ParticleLayerTest, ALayoutWithoutTheCheerNodeBurstsSilently)
{
    // The pack, by links, with a layout of its own.
    TempFolder pack;
    // The layout must not be linked: writing the changed one below would go through the link and
    // overwrite the file in the built pack.
    for (const auto& entry : std::filesystem::directory_iterator(FESTORIA_RESOURCES))
        if (entry.path().filename() != particleLayer::kLayoutFile)
            std::filesystem::create_symlink(entry.path(), pack.path() + entry.path().filename().string());
    // Read while the built pack is still the root. A missing file becomes empty text, which the
    // next check turns into a failure.
    std::string layout = stage::FileUtils::getInstance().getStringFromFile(particleLayer::kLayoutFile).value_or("");
    ASSERT_NE(layout.find("\"name\": \"particle\""), std::string::npos);
    layout = std::regex_replace(layout, std::regex("\"name\": \"particle\""), "\"name\": \"quiet\"");
    // The temporary stream closes at the end of this statement, so the layout is complete before
    // the overlay loads it.
    std::ofstream(pack.path() + particleLayer::kLayoutFile) << layout;
    useAssetRoot(pack.path());

    particleLayer* overlay = celebrate();
    ASSERT_NE(overlay, nullptr);
    stage.advance(0.5);
    EXPECT_EQ(cheersPlayed(), 0);
    const std::vector<stage::ParticleSystem*> systems = particlesOf(overlay);
    // Without this, an overlay with no systems would pass the loop below unchecked.
    ASSERT_FALSE(systems.empty());
    for (stage::ParticleSystem* system : systems)
        EXPECT_GT(system->getParticleCount(), 0) << system->getName();
}

}  // namespace
