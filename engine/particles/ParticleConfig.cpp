/*
 * Turns the key-value map of a particle file into checked emitter settings, or fails with a
 * reason. fromValueMap() reads through a Reader, which gives a fallback for missing keys and notes
 * the first non-finite number instead of stopping. Values that become an integer or an enum are
 * checked before their cast; the other numbers rest on the single badKey() check near the end.
 */
#include "particles/ParticleConfig.h"

#include <cmath>
#include <initializer_list>

namespace stage {

namespace {

// Reads numbers by key and remembers whether any of them was not finite.
class Reader {
public:
    explicit Reader(const ValueMap& map) : _map(map) {}

    float number(const char* key, float fallback = 0)
    {
        auto it = _map.find(key);
        if (it == _map.end() || it->second.isNull())
            return fallback;
        const float value = it->second.asFloat();
        // Only the first bad key is kept. It is copied into a string because color() passes keys
        // built in temporaries.
        if (!std::isfinite(value) && _badKey.empty())
            _badKey = key;
        return value;
    }
    Vec2 vec(const char* xKey, const char* yKey) { return {number(xKey), number(yKey)}; }
    Color4F color(const char* prefix)
    {
        const std::string p(prefix);
        return {number((p + "Red").c_str()), number((p + "Green").c_str()), number((p + "Blue").c_str()),
                number((p + "Alpha").c_str())};
    }
    bool has(const char* key) const { return _map.count(key) && !_map.at(key).isNull(); }
    bool flag(const char* key) const { return has(key) && _map.at(key).asBool(); }
    std::string text(const char* key) const { return has(key) ? _map.at(key).asString() : std::string(); }
    const std::string& badKey() const { return _badKey; }

private:
    // A reference, so the map must outlive the reader.
    const ValueMap& _map;
    std::string _badKey;
};

// Blend factors come as floats and must match exactly, so a fraction, a negative number or NaN is
// refused before the cast to an unsigned integer.
bool isBlendFactor(float value)
{
    for (uint32_t factor : {BLEND_ZERO, BLEND_ONE, BLEND_SRC_COLOR, BLEND_ONE_MINUS_SRC_COLOR, BLEND_SRC_ALPHA,
                            BLEND_ONE_MINUS_SRC_ALPHA, BLEND_DST_ALPHA, BLEND_ONE_MINUS_DST_ALPHA, BLEND_DST_COLOR,
                            BLEND_ONE_MINUS_DST_COLOR})
        if (value == static_cast<float>(factor))
            return true;
    return false;
}

std::optional<ParticleConfig> fail(std::string* error, const std::string& why)
{
    // Callers may pass null when they do not want the reason.
    if (error)
        *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::fromValueMap(const ValueMap& map, std::string* error)
{
    Reader in(map);
    ParticleConfig c;

    // Kept as a float for the default emission rate further down: 500 particles with a life of 2 s
    // give 250 a second.
    const float total = in.number("maxParticles");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(total >= 1 && total <= kMaxTotalParticles))
        return fail(error, "maxParticles must be between 1 and " + std::to_string(kMaxTotalParticles));
    // Drops a fraction: 2.7 becomes 2.
    c.totalParticles = static_cast<int>(total);

    const float mode = in.number("emitterType");
    // Checked before the cast, so the enum gets only 0 or 1; 0.5 is refused, not rounded down.
    if (mode != 0 && mode != 1)
        return fail(error, "unknown emitterType");
    c.mode = static_cast<EmitterMode>(static_cast<int>(mode));
    const float positionType = in.number("positionType");
    if (positionType != 0 && positionType != 1 && positionType != 2)
        return fail(error, "unknown positionType");
    c.positionType = static_cast<PositionType>(static_cast<int>(positionType));

    c.duration = in.number("duration", kDurationInfinity);
    c.life = in.number("particleLifespan");
    c.lifeVar = in.number("particleLifespanVariance");
    c.angle = in.number("angle");
    c.angleVar = in.number("angleVariance");
    c.startSize = in.number("startParticleSize");
    c.startSizeVar = in.number("startParticleSizeVariance");
    // Without the key, the marker tells spawnParticle() to keep the start size for the whole life.
    c.endSize = in.number("finishParticleSize", kEndSizeEqualToStart);
    c.endSizeVar = in.number("finishParticleSizeVariance");
    c.startSpin = in.number("rotationStart");
    c.startSpinVar = in.number("rotationStartVariance");
    c.endSpin = in.number("rotationEnd");
    c.endSpinVar = in.number("rotationEndVariance");
    c.startColor = in.color("startColor");
    c.startColorVar = in.color("startColorVariance");
    c.endColor = in.color("finishColor");
    c.endColorVar = in.color("finishColorVariance");
    // The file's source position goes to systemPosition; sourcePosition, which spawnParticle()
    // adds to each offset, is not set here.
    c.systemPosition = in.vec("sourcePositionx", "sourcePositiony");
    c.posVar = in.vec("sourcePositionVariancex", "sourcePositionVariancey");

    // Both modes' settings are read whatever the mode, so a non-finite number fails the file even
    // in the unused half.
    c.gravity.gravity = in.vec("gravityx", "gravityy");
    c.gravity.speed = in.number("speed");
    c.gravity.speedVar = in.number("speedVariance");
    c.gravity.radialAccel = in.number("radialAcceleration");
    c.gravity.radialAccelVar = in.number("radialAccelVariance");
    c.gravity.tangentialAccel = in.number("tangentialAcceleration");
    c.gravity.tangentialAccelVar = in.number("tangentialAccelVariance");
    c.gravity.rotationIsDir = in.flag("rotationIsDir");

    // Particles travel from maxRadius to minRadius over their life.
    c.radius.startRadius = in.number("maxRadius");
    c.radius.startRadiusVar = in.number("maxRadiusVariance");
    c.radius.endRadius = in.number("minRadius");
    c.radius.endRadiusVar = in.number("minRadiusVariance");
    c.radius.rotatePerSecond = in.number("rotatePerSecond");
    c.radius.rotatePerSecondVar = in.number("rotatePerSecondVariance");

    // Files made for straight-alpha renderers name (SRC_ALPHA, ...): the renderer reads a
    // SRC_ALPHA source factor on our premultiplied texels as ONE, so it can pass through.
    const float blendSrc = in.number("blendFuncSource", BLEND_ONE);
    const float blendDst = in.number("blendFuncDestination", BLEND_ONE_MINUS_SRC_ALPHA);
    if (!isBlendFactor(blendSrc) || !isBlendFactor(blendDst))
        return fail(error, "unknown blend factor");
    c.blend = {static_cast<uint32_t>(blendSrc), static_cast<uint32_t>(blendDst)};

    // Without a rate, the emitter keeps a full system: one particle replaced as one dies.
    c.emissionRate = in.has("emissionRate") ? in.number("emissionRate") : (c.life > 0 ? total / c.life : 0);

    // Comes after the last number() call, since a bad key noted later would go unreported.
    if (!in.badKey().empty())
        return fail(error, "\"" + in.badKey() + "\" is not a finite number");

    c.textureFileName = in.text("textureFileName");
    c.textureImageData = in.text("textureImageData");
    return c;
}

}  // namespace stage
