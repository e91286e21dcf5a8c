// Particle files: the editor's keys, the texture beside the file, as an asset path or embedded,
// blend functions, and damaged files and pictures refused without a crash.

#include "ParticleTestSupport.h"

#include "particles/Inflate.h"
#include "scene/Director.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

#include <functional>

namespace stage::particletest {
namespace {

using ::testing::HasSubstr;

// Drives the particle loader by two routes and compares what comes out with known values.
// Dictionaries held in memory go through makeSystem(), while property lists written under artbase/
// in the scratch root are loaded with ParticleSystem::create(), whose paths leave that prefix out.
// Test dictionaries mostly start from oneParticle(), a valid baseline that with() copies and
// overrides, so a result can be traced to the keys a case changes. Files have to be written before
// create() is called. The closing test leaves particles aside and calls inflateData() directly
// with its output limit.
class ParticleFileTest : public ParticleTest {
protected:
    // Creates a system from `relative` and returns what was logged meanwhile.
    std::string createLogged(const std::string& relative, RefPtr<ParticleSystem>& system)
    {
        ::testing::internal::CaptureStderr();
        // The system goes out through the reference because a test needs both results: the
        // pointer, which may be null, and the text. googletest allows one stderr capture at a
        // time, so nothing may return between the start of the capture and the call that ends it.
        system = ParticleSystem::create(relative);
        return ::testing::internal::GetCapturedStderr();
    }
};

// Counts newline characters, so an unterminated last line is left out: "a\nb" gives 1 and "a\nb\n"
// gives 2.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(ParticleFileTest, ReadsTheEditorsKeys)
{
    // Neighbouring keys carry different values, so a reader that swapped two of them would be
    // caught: gravityx is 1 and gravityy is -2, rotationStart to rotationEndVariance run from 10
    // to 13. Keep that property when adding a key. Gravity and radius settings are given together
    // on purpose, since both groups are checked below whichever emitter type is chosen.
    const ValueMap dictionary{
        {"maxParticles", 123},          {"duration", 2.5},                 {"emitterType", 1},
        {"positionType", 2},            {"particleLifespan", 1.5},         {"particleLifespanVariance", 0.25},
        {"angle", 30.0},                {"angleVariance", 5.0},            {"speed", 40.0},
        {"speedVariance", 4.0},         {"gravityx", 1.0},                 {"gravityy", -2.0},
        {"radialAcceleration", 3.0},    {"radialAccelVariance", 0.5},      {"tangentialAcceleration", 6.0},
        {"tangentialAccelVariance", 0.75}, {"startParticleSize", 16.0},    {"startParticleSizeVariance", 2.0},
        {"finishParticleSize", 8.0},    {"finishParticleSizeVariance", 1.0}, {"rotationStart", 10.0},
        {"rotationStartVariance", 11.0}, {"rotationEnd", 12.0},            {"rotationEndVariance", 13.0},
        {"startColorRed", 0.1},         {"startColorGreen", 0.2},          {"startColorBlue", 0.3},
        {"startColorAlpha", 0.4},       {"startColorVarianceRed", 0.01},   {"startColorVarianceAlpha", 0.04},
        {"finishColorRed", 0.5},        {"finishColorBlue", 0.7},          {"finishColorVarianceGreen", 0.02},
        {"sourcePositionx", 160.0},     {"sourcePositiony", 240.0},        {"sourcePositionVariancex", 7.0},
        {"sourcePositionVariancey", 9.0}, {"maxRadius", 90.0},             {"maxRadiusVariance", 9.0},
        {"minRadius", 15.0},            {"minRadiusVariance", 1.5},        {"rotatePerSecond", 45.0},
        {"rotatePerSecondVariance", 4.5}, {"rotationIsDir", true},         {"emissionRate", 77.0},
        {"blendFuncSource", 770},       {"blendFuncDestination", 1},
    };
    // makeSystem() returns null when the dictionary is refused, and the table below calls getters
    // while it is being built, so the check has to stop the test here.
    RefPtr<ParticleSystem> s = makeSystem(dictionary);
    ASSERT_TRUE(s);

    // One loop checks all rows from a single source line, so `what` is needed to tell in a failure
    // message which key went wrong.
    struct Expect {
        const char* what;
        float actual, expected;
    };
    const Expect expectations[] = {
        {"maxParticles", float(s->getTotalParticles()), 123}, {"duration", s->getDuration(), 2.5f},
        {"particleLifespan", s->getLife(), 1.5f},           {"particleLifespanVariance", s->getLifeVar(), 0.25f},
        {"angle", s->getAngle(), 30},                        {"angleVariance", s->getAngleVar(), 5},
        {"speed", s->getSpeed(), 40},                        {"speedVariance", s->getSpeedVar(), 4},
        {"gravityx", s->getGravity().x, 1},                  {"gravityy", s->getGravity().y, -2},
        {"radialAcceleration", s->getRadialAccel(), 3},      {"radialAccelVariance", s->getRadialAccelVar(), 0.5f},
        {"tangentialAcceleration", s->getTangentialAccel(), 6},
        {"tangentialAccelVariance", s->getTangentialAccelVar(), 0.75f},
        {"startParticleSize", s->getStartSize(), 16},        {"startParticleSizeVariance", s->getStartSizeVar(), 2},
        {"finishParticleSize", s->getEndSize(), 8},          {"finishParticleSizeVariance", s->getEndSizeVar(), 1},
        {"rotationStart", s->getStartSpin(), 10},            {"rotationStartVariance", s->getStartSpinVar(), 11},
        {"rotationEnd", s->getEndSpin(), 12},                {"rotationEndVariance", s->getEndSpinVar(), 13},
        {"startColorRed", s->getStartColor().r, 0.1f},       {"startColorGreen", s->getStartColor().g, 0.2f},
        {"startColorBlue", s->getStartColor().b, 0.3f},      {"startColorAlpha", s->getStartColor().a, 0.4f},
        {"startColorVarianceRed", s->getStartColorVar().r, 0.01f},
        {"startColorVarianceAlpha", s->getStartColorVar().a, 0.04f},
        {"finishColorRed", s->getEndColor().r, 0.5f},        {"finishColorBlue", s->getEndColor().b, 0.7f},
        {"finishColorVarianceGreen", s->getEndColorVar().g, 0.02f},
        {"sourcePositionx (the system's position)", s->getPositionX(), 160},
        {"sourcePositiony (the system's position)", s->getPositionY(), 240},
        {"sourcePositionVariancex", s->getPosVar().x, 7},    {"sourcePositionVariancey", s->getPosVar().y, 9},
        {"maxRadius", s->getStartRadius(), 90},              {"maxRadiusVariance", s->getStartRadiusVar(), 9},
        {"minRadius", s->getEndRadius(), 15},                {"minRadiusVariance", s->getEndRadiusVar(), 1.5f},
        {"rotatePerSecond", s->getRotatePerSecond(), 45},    {"rotatePerSecondVariance", s->getRotatePerSecondVar(), 4.5f},
        {"emissionRate", s->getEmissionRate(), 77},
    };
    // The dictionary holds doubles and the getters are compared as floats, so 0.1 cannot be
    // expected to match bit for bit. EXPECT_FLOAT_EQ accepts a difference of a few units in the
    // last place.
    for (const Expect& e : expectations)
        EXPECT_FLOAT_EQ(e.actual, e.expected) << e.what;
    // The enumerations and the flag stay out of the float table. Emitter type 1 has to select
    // RADIUS and position type 2 GROUPED; the gravity values checked above must have been kept
    // even so.
    EXPECT_EQ(s->getEmitterMode(), EmitterMode::RADIUS);
    EXPECT_EQ(s->getPositionType(), PositionType::GROUPED);
    EXPECT_TRUE(s->getRotationIsDir());
    EXPECT_EQ(s->getSourcePosition(), Vec2{}) << "particles start at the system's own position";
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE);
}

// The first case adds no keys, and oneParticle() has no blend keys either, so it pins down the
// default. The last pair, 771 and 771, matches none of the presets used in the other rows and
// shows that source and destination are taken over one by one rather than mapped to the nearest
// preset.
TEST_F(ParticleFileTest, BlendFunctionFromTheKeys)
{
    struct Case {
        ValueMap keys;
        BlendFunc expected;
    };
    const Case cases[] = {
        {{}, BlendFunc::ALPHA_PREMULTIPLIED},
        {{{"blendFuncSource", 770}, {"blendFuncDestination", 1}}, BlendFunc::ADDITIVE},
        {{{"blendFuncSource", 770}, {"blendFuncDestination", 771}}, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {{{"blendFuncSource", 771}, {"blendFuncDestination", 771}}, {BLEND_ONE_MINUS_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA}},
    };
    for (const Case& c : cases) {
        // with() takes its first map by value, so each case begins from a fresh baseline and no
        // blend key leaks into the next one.
        RefPtr<ParticleSystem> system = makeSystem(with(oneParticle(), c.keys));
        ASSERT_TRUE(system);
        EXPECT_EQ(system->getBlendFunc(), c.expected) << c.expected.src << "/" << c.expected.dst;
    }
}

TEST_F(ParticleFileTest, TextureFileNameIsLookedUpBesideTheFileThenAsAnAssetPath)
{
    // Each picture exists in one place only. star.png lies in the particles folder and can be
    // found only beside the property list; shared/dot.png does not exist below particles/, so that
    // lookup misses and the name has to be resolved from the asset root.
    writePng("artbase/particles/star.png", solidImage(4, 4, {255, 255, 0, 255}));
    writePng("artbase/shared/dot.png", solidImage(6, 6, {0, 0, 255, 255}));
    writePlist("artbase/particles/beside.plist", with(oneParticle(), {{"textureFileName", "star.png"}}));
    writePlist("artbase/particles/asset.plist", with(oneParticle(), {{"textureFileName", "shared/dot.png"}}));

    RefPtr<ParticleSystem> beside = ParticleSystem::create("particles/beside.plist");
    RefPtr<ParticleSystem> asset = ParticleSystem::create("particles/asset.plist");
    ASSERT_TRUE(beside && beside->getTexture());
    ASSERT_TRUE(asset && asset->getTexture());
    EXPECT_THAT(beside->getTexture()->getFilePath(), HasSubstr("particles/star.png"));
    EXPECT_THAT(asset->getTexture()->getFilePath(), HasSubstr("shared/dot.png"));
    EXPECT_EQ(beside->getResourceFile(), "particles/beside.plist");
    // The system created here lives only until the end of the statement, while `beside` still
    // holds its own texture. The comparison is by identity: an equal picture loaded a second time
    // would fail.
    EXPECT_EQ(ParticleSystem::create("particles/beside.plist")->getTexture(), beside->getTexture()) << "one texture shared";
}

TEST_F(ParticleFileTest, EmbeddedPicturesAreUnpackedGzipZlibOrPlain)
{
    // Width and height differ so that swapped dimensions show up. Alpha 128 is 0x80, and red
    // becomes 255 * 128 / 255 = 128, also 0x80, which gives the word 0x80800000 in alpha, red,
    // green, blue order.
    const Image picture = solidImage(5, 7, {255, 0, 0, 128});
    const std::vector<uint8_t> png = picture.encodePng();
    struct Case {
        const char* packing;
        std::string data;
    };
    // The same PNG bytes are packed three ways, so all rows must end in the same texture. No key
    // names the packing; the loader has to tell from the data itself.
    const Case cases[] = {
        {"gzip", base64Encode(gzip(png))},
        {"zlib", base64Encode(compress(png, 15))},
        {"plain", base64Encode(png)},
    };
    for (const Case& c : cases) {
        // The file name is the editor's default and does not exist: the data is used.
        RefPtr<ParticleSystem> system =
            makeSystem(with(oneParticle(), {{"textureFileName", "particle.png"}, {"textureImageData", c.data}}));
        ASSERT_TRUE(system) << c.packing;
        ASSERT_TRUE(system->getTexture()) << c.packing;
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 5) << c.packing;
        EXPECT_EQ(system->getTexture()->getPixelsHigh(), 7) << c.packing;
        // Premultiplied: half-transparent red.
        EXPECT_EQ(system->getTexture()->getSurface()->data()[0], 0x80800000u) << c.packing;
    }
}

TEST_F(ParticleFileTest, SystemsWithTheSameEmbeddedPictureShareOneTexture)
{
    // The two pictures have the same size and are used under the same file name, so only their
    // content can keep them apart. A cache keyed by name alone would hand the red texture to the
    // blue system.
    const std::string red = gzipBase64Png(solidImage(3, 3, {255, 0, 0, 255}));
    const std::string blue = gzipBase64Png(solidImage(3, 3, {0, 0, 255, 255}));
    auto system = [&](const std::string& data) {
        return makeSystem(with(oneParticle(), {{"textureFileName", "particle.png"}, {"textureImageData", data}}));
    };
    // All three systems are alive during the comparison, so equal pointers mean one shared texture
    // and not an address reused after a release.
    RefPtr<ParticleSystem> first = system(red), second = system(red), other = system(blue);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_NE(first->getTexture(), other->getTexture()) << "the same default name does not mix pictures up";
}

// Each case writes its own damaged file, loads it and expects null plus a log that names the file.
// One line is required and a second is tolerated.
TEST_F(ParticleFileTest, MissingOrDamagedFilesGiveNullWithOneLogLineNamingTheFile)
{
    const std::string png = [] {
        std::vector<uint8_t> bytes = solidImage(2, 2, {0, 255, 0, 255}).encodePng();
        return std::string(bytes.begin(), bytes.end());
    }();
    const std::vector<uint8_t> gzippedPng = gzip(std::vector<uint8_t>(png.begin(), png.end()));
    // Half of the gzip data keeps a valid header, so unpacking starts normally and the damage
    // shows only when the stream ends too early.
    const std::vector<uint8_t> truncated(gzippedPng.begin(), gzippedPng.begin() + gzippedPng.size() / 2);
    const std::string goodPlist = PlistWriter::toXml(oneParticle());

    struct Case {
        const char* what;
        std::function<void(const std::string& path)> write;  // nothing written: a missing file
    };
    // Returns a writer that runs later, in the loop. `changes` is captured by value because the
    // parameter is gone once plistWith() returns; a reference would dangle.
    auto plistWith = [&](ValueMap changes) {
        return [this, changes](const std::string& path) { writePlist(path, with(oneParticle(), changes)); };
    };
    // The rows fail at successive stages: finding the file, parsing it, checking its root and
    // values, then finding, unpacking and decoding the texture. Lambdas that capture by reference
    // rely on goodPlist and plistWith outliving this table.
    const Case cases[] = {
        {"missing file", nullptr},
        {"not a property list", [&](const std::string& p) { writeFile(p, "this is not a plist"); }},
        {"cut short", [&](const std::string& p) { writeFile(p, goodPlist.substr(0, goodPlist.size() / 2)); }},
        {"an array at the root", [&](const std::string& p) {
             // This is well-formed and parses as a property list, so the refusal has to come from
             // the check that the root is a dictionary.
             writeFile(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array><integer>1</integer>"
                          "</array></plist>\n");
         }},
        {"no maxParticles", [&](const std::string& p) {
             // with() can add or replace keys but not remove one, hence the separate copy.
             ValueMap map = oneParticle();
             map.erase("maxParticles");
             writePlist(p, map);
         }},
        {"a billion particles", plistWith({{"maxParticles", 1000000000}})},
        {"unknown emitter type", plistWith({{"emitterType", 7}})},
        {"unknown blend factor", plistWith({{"blendFuncSource", 12345}})},
        {"a number that is not finite", plistWith({{"speed", "nan"}})},
        {"texture found nowhere", plistWith({{"textureFileName", "nowhere.png"}})},
        {"texture data not base64", plistWith({{"textureFileName", "particle.png"}, {"textureImageData", "!!not base64!!"}})},
        {"texture data truncated",
         plistWith({{"textureFileName", "particle.png"}, {"textureImageData", base64Encode(truncated)}})},
        {"texture data not a picture",
         plistWith({{"textureImageData", base64Encode(gzip(std::vector<uint8_t>(1000, 'x')))}})},
        {"texture file not a picture", [&](const std::string& p) {
             // The picture is written beside the property list so that the lookup succeeds and the
             // failure comes from decoding. The second statement builds a writer and calls it at
             // once with the same path.
             writeFile("artbase/particles/broken.png", "not a png at all");
             plistWith({{"textureFileName", "broken.png"}})(p);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A fresh name for each case keeps files of earlier cases out of the way and ties the log
        // check to this file. The name ends in ".plist", so "damaged1.plist" is not found inside
        // "damaged10.plist".
        const std::string name = "particles/damaged" + std::to_string(index++) + ".plist";
        // An empty std::function tests false, which leaves the file unwritten for the missing-file
        // case.
        if (c.write)
            c.write("artbase/" + name);
        RefPtr<ParticleSystem> system;
        const std::string log = createLogged(name, system);
        EXPECT_FALSE(system) << c.what;
        EXPECT_THAT(log, HasSubstr(name)) << c.what;
        EXPECT_GE(lineCount(log), 1) << c.what;
        EXPECT_LE(lineCount(log), 2) << c.what << ": " << log;  // the decoder may add why
    }
    // The undamaged file loads, so each case above fails for its own damage.
    writePlist("artbase/particles/good.plist", oneParticle());
    EXPECT_TRUE(ParticleSystem::create("particles/good.plist"));
}

TEST_F(ParticleFileTest, InflateRefusesBombsAndGarbage)
{
    // 1 << 20 is 1,048,576 bytes. A run of zeros deflates to roughly a thousandth of its size, so
    // a small input asks for a large output.
    const std::vector<uint8_t> zeros(1 << 20, 0);
    const std::vector<uint8_t> packed = gzip(zeros);
    EXPECT_TRUE(inflateData(packed.data(), packed.size(), zeros.size()));
    // The third argument is the largest output accepted, and the bound is inclusive: exactly
    // 1,048,576 passes, one byte less is refused.
    EXPECT_FALSE(inflateData(packed.data(), packed.size(), zeros.size() - 1));
    // Starts with the gzip signature 0x1f 0x8b but follows it with method 1, where gzip uses 8 for
    // deflate. Recognising the signature is therefore not enough to accept the data.
    const std::vector<uint8_t> garbage{0x1f, 0x8b, 1, 2, 3, 4, 5};
    EXPECT_FALSE(inflateData(garbage.data(), garbage.size(), 1000));
    // Empty input with a null pointer has to be reported as a failure, not as an empty success.
    EXPECT_FALSE(inflateData(nullptr, 0, 1000));
}

}  // namespace
}  // namespace stage::particletest
