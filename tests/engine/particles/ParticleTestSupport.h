#pragma once
// Particle tests: a headless stage (100 × 100 pixels showing 100 × 100 points) with a running
// scene, a scratch asset root, emitter dictionaries in the particle-editor keys, and pictures
// packed the way particle files embed them. Tear-down frees the director and its caches.

#include "ScratchAssets.h"
#include "TestImages.h"

#include "core/Color.h"
#include "core/Ref.h"
#include "core/RefPtr.h"
#include "core/Value.h"
#include "io/Base64.h"
#include "io/Image.h"
#include "io/Plist.h"
#include "particles/ParticleSystem.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace stage::particletest {

// One particle at a time, born at the system's origin, resting, living 2 s, 10 points, opaque
// white: tests change what they look at.
inline ValueMap oneParticle()
{
    return ValueMap{
        {"maxParticles", 1},         {"duration", -1.0},          {"emitterType", 0},
        {"particleLifespan", 2.0},   {"emissionRate", 60.0},      {"angle", 0.0},
        {"speed", 0.0},              {"gravityx", 0.0},           {"gravityy", 0.0},
        {"startParticleSize", 10.0}, {"finishParticleSize", -1.0}, {"startColorRed", 1.0},
        {"startColorGreen", 1.0},    {"startColorBlue", 1.0},     {"startColorAlpha", 1.0},
        {"finishColorRed", 1.0},     {"finishColorGreen", 1.0},   {"finishColorBlue", 1.0},
        {"finishColorAlpha", 1.0},
    };
}

inline ValueMap with(ValueMap map, const ValueMap& changes)
{
    for (const auto& [key, value] : changes)
        map[key] = value;
    return map;
}

using testsupport::solidImage;

// deflate with a gzip (windowBits 31) or zlib (15) wrapper.
inline std::vector<uint8_t> compress(const std::vector<uint8_t>& data, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
inline std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) { return compress(data, 31); }

inline std::string gzipBase64Png(const Image& image) { return base64Encode(gzip(image.encodePng())); }

class ParticleTest : public ::testing::Test, protected testsupport::ScratchAssetRoot {
protected:
    ParticleTest() : ScratchAssetRoot("particles", {"artbase/"}) {}

    void SetUp() override
    {
        testkit::StageOptions options;
        options.frame = {100, 100};
        options.design = {100, 100};
        stage = std::make_unique<testkit::HeadlessStage>(options);
        scene = Scene::create();
        stage->run(scene);
        stage->step();
    }

    void TearDown() override
    {
        scene = nullptr;
        stage.reset();
    }

    // A system from a dictionary, seeded, on stage at `position`: its first update is the next frame.
    RefPtr<ParticleSystem> addSystem(const ValueMap& dictionary, Vec2 position = {50, 50}, Node* parent = nullptr)
    {
        RefPtr<ParticleSystem> system = makeSystem(dictionary);
        if (!system)
            return nullptr;
        system->setPosition(position);
        (parent ? parent : scene.get())->addChild(system);
        return system;
    }

    static RefPtr<ParticleSystem> makeSystem(const ValueMap& dictionary, uint64_t seed = 1)
    {
        RefPtr<ParticleSystem> system = ParticleSystem::createWithTotalParticles(0);
        if (!system->initWithDictionary(dictionary))
            return nullptr;
        system->setRandomSeed(seed);
        return system;
    }

    void writePlist(const std::string& relative, const ValueMap& dictionary) const
    {
        writeFile(relative, PlistWriter::toXml(dictionary));
    }

    Renderer& renderer() const { return *stage->director().getRenderer(); }

    std::unique_ptr<testkit::HeadlessStage> stage;
    RefPtr<Scene> scene;
};

}  // namespace stage::particletest
