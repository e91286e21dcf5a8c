#pragma once
// The settings of a particle emitter, read from a property list in the keys of the common
// particle-editor export ("maxParticles", "particleLifespan", "startColorRed", ...). Every value
// with a variance is picked per particle as value + variance × a random number in [-1, 1).

#include "core/Color.h"
#include "core/Math.h"
#include "core/Value.h"
#include "render/Renderer.h"

#include <optional>
#include <string>

namespace stage {

enum class EmitterMode { GRAVITY = 0, RADIUS = 1 };

// How emitted particles follow the system when it moves.
enum class PositionType {
    FREE = 0,      // stay where they were emitted, in world space
    RELATIVE = 1,  // keep their place relative to the system's parent
    GROUPED = 2,   // move with the system
};

struct ParticleConfig {
    static constexpr float kDurationInfinity = -1;
    static constexpr float kEndSizeEqualToStart = -1;
    // A damaged file must not make us reserve memory for millions of particles.
    static constexpr int kMaxTotalParticles = 100000;

    int totalParticles = 0;
    float duration = kDurationInfinity;  // seconds of emission
    float emissionRate = 0;              // particles a second
    EmitterMode mode = EmitterMode::GRAVITY;
    PositionType positionType = PositionType::FREE;

    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;  // degrees counter-clockwise from the x axis
    float startSize = 0, startSizeVar = 0;
    float endSize = kEndSizeEqualToStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;  // degrees clockwise
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor{}, startColorVar{0, 0, 0, 0};
    Color4F endColor{}, endColorVar{0, 0, 0, 0};
    Vec2 sourcePosition;  // where particles start, in the system's space
    Vec2 posVar;

    struct Gravity {
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        bool rotationIsDir = false;  // spin follows the direction of travel
    } gravity;

    struct Radius {
        float startRadius = 0, startRadiusVar = 0;  // "maxRadius"
        float endRadius = 0, endRadiusVar = 0;      // "minRadius"
        float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees
    } radius;

    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;

    // Where the texture comes from; resolved by loadParticleTexture.
    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip-compressed (or plain) PNG

    // The system's own position as the file gives it ("sourcePositionx/y").
    Vec2 systemPosition;

    // Nothing, with `error` saying why, for a dictionary no emitter can be made of: no particles,
    // too many, a number that is not finite, an unknown emitter type.
    static std::optional<ParticleConfig> fromValueMap(const ValueMap& map, std::string* error = nullptr);
};

}  // namespace stage
