/*
 * Creates particles from an emitter's settings and moves them step by step. spawnParticle() draws
 * the start and end values once and stores their difference as a change per second;
 * advanceParticle() then adds that change times dt, with no more random numbers. The emitter mode
 * decides the motion: velocity and accelerations in gravity mode, an angle and radius around the
 * source otherwise. Both calls need a config of the same mode, since only that mode's fields are
 * filled.
 */
#include "particles/Particle.h"

#include "core/Random.h"
#include "particles/ParticleConfig.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

float vary(Random& random, float value, float variance) { return value + variance * random.minus1To1(); }

Color4F varyColor(Random& random, const Color4F& value, const Color4F& variance)
{
    // Clamping both ends keeps the steps between them in range, which is why advanceParticle()
    // does not clamp colours.
    auto channel = [&](float v, float var) { return std::clamp(vary(random, v, var), 0.0f, 1.0f); };
    // Evaluated in this order so that a seed gives the same colours with every compiler.
    const float r = channel(value.r, variance.r);
    const float g = channel(value.g, variance.g);
    const float b = channel(value.b, variance.b);
    const float a = channel(value.a, variance.a);
    return {r, g, b, a};
}

// Radius-mode particles circle the source position; at angle 0 they sit to its left, as the
// particle editors preview them.
Vec2 onCircle(const ParticleConfig& config, const Particle& p)
{
    // With source (100, 50) and radius 10, angle 0 gives (90, 50).
    return config.sourcePosition - Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
}

// atan2 measures counterclockwise and rotation is clockwise, hence the minus: a dir of (0, 1)
// gives -90.
float directionSpin(Vec2 dir) { return -radiansToDegrees(std::atan2(dir.y, dir.x)); }

}  // namespace

Particle spawnParticle(const ParticleConfig& config, Random& random, Vec2 startPos)
{
    Particle p;
    p.timeToLive = std::max(0.0f, vary(random, config.life, config.lifeVar));
    const float perSecond = p.timeToLive > 0 ? static_cast<float>(1.0 / p.timeToLive) : 0.0f;

    const float offsetX = config.posVar.x * random.minus1To1();
    const float offsetY = config.posVar.y * random.minus1To1();
    p.pos = config.sourcePosition + Vec2{offsetX, offsetY};
    p.startPos = startPos;

    p.color = varyColor(random, config.startColor, config.startColorVar);
    const Color4F end = varyColor(random, config.endColor, config.endColorVar);
    // With a life of 2 s, red from 0.2 to 1 changes by 0.4 a second; a life of 0 gives no change
    // rather than a division by zero.
    p.deltaColor = {(end.r - p.color.r) * perSecond, (end.g - p.color.g) * perSecond, (end.b - p.color.b) * perSecond,
                    (end.a - p.color.a) * perSecond};

    p.size = std::max(0.0f, vary(random, config.startSize, config.startSizeVar));
    // The marker means constant size: deltaSize stays 0 and no random number is drawn.
    if (config.endSize != ParticleConfig::kEndSizeEqualToStart) {
        const float endSize = std::max(0.0f, vary(random, config.endSize, config.endSizeVar));
        p.deltaSize = (endSize - p.size) * perSecond;
    }

    p.rotation = vary(random, config.startSpin, config.startSpinVar);
    const float endSpin = vary(random, config.endSpin, config.endSpinVar);
    p.deltaRotation = (endSpin - p.rotation) * perSecond;

    const float angle = degreesToRadians(vary(random, config.angle, config.angleVar));
    if (config.mode == EmitterMode::GRAVITY) {
        const auto& g = config.gravity;
        const float speed = vary(random, g.speed, g.speedVar);
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(random, g.radialAccel, g.radialAccelVar);
        p.tangentialAccel = vary(random, g.tangentialAccel, g.tangentialAccelVar);
        // Replaces the drawn spin, though its random numbers are still used up, so the flag does
        // not shift later draws.
        if (g.rotationIsDir)
            p.rotation = directionSpin(p.dir);
    } else {
        const auto& r = config.radius;
        p.radius = vary(random, r.startRadius, r.startRadiusVar);
        const float endRadius = vary(random, r.endRadius, r.endRadiusVar);
        p.deltaRadius = (endRadius - p.radius) * perSecond;
        p.angle = angle;
        p.radiansPerSecond = degreesToRadians(vary(random, r.rotatePerSecond, r.rotatePerSecondVar));
        // Replaces the position drawn above, so posVar has no effect in this mode.
        p.pos = onCircle(config, p);
    }
    return p;
}

bool advanceParticle(Particle& p, const ParticleConfig& config, float dt)
{
    // Ages first: a particle that expires is not moved or recoloured in this step.
    p.timeToLive -= dt;
    if (p.timeToLive <= kTimeTolerance)
        return false;

    if (config.mode == EmitterMode::GRAVITY) {
        // Radial pushes away from the emitter's origin, tangential turns around it.
        const Vec2 radial = p.pos.getNormalized();
        const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
        // Velocity changes first and the move uses the new one: from rest under gravity (0, -100)
        // alone, dt 0.1 gives dir.y -10 and a move of -1.
        p.dir += (radial * p.radialAccel + tangential + config.gravity.gravity) * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = onCircle(config, p);
    }

    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation = config.mode == EmitterMode::GRAVITY && config.gravity.rotationIsDir ? directionSpin(p.dir)
                                                                                       : p.rotation + p.deltaRotation * dt;
    return true;
}

}  // namespace stage
