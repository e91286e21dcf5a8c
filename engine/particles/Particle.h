#pragma once
// One particle and the physics that moves it: spawning from an emitter's settings, and one step
// of its life on the frame clock.

#include "core/Color.h"
#include "core/Math.h"

namespace stage {

struct ParticleConfig;
class Random;

// Frame times are sums of float steps: moments closer than this count as the same, so a
// particle of life 0.5 s lives exactly 30 frames of 1/60 s.
constexpr double kTimeTolerance = 1e-6;

struct Particle {
    Vec2 pos;       // offset from the system's origin, in the system's space
    Vec2 startPos;  // the system's origin when it was emitted (whose space depends on the position type)
    Color4F color, deltaColor;  // straight colour, and its change a second
    float size = 0, deltaSize = 0;          // points
    float rotation = 0, deltaRotation = 0;  // degrees clockwise
    double timeToLive = 0;                  // seconds

    // Gravity mode.
    Vec2 dir;  // velocity, points a second
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    float angle = 0, radiansPerSecond = 0;  // where on its circle, and how fast it turns
    float radius = 0, deltaRadius = 0;
};

// A new particle at age 0. Draws its random numbers from `random`, always in the same order.
Particle spawnParticle(const ParticleConfig& config, Random& random, Vec2 startPos);

// Ages the particle by dt seconds and moves it; false once its life is over.
bool advanceParticle(Particle& particle, const ParticleConfig& config, float dt);

}  // namespace stage
