#pragma once
// A particle system: a node that emits textured particles by the settings of a particle-editor
// property list, moves them on the frame clock and draws each as a quad (all of them as one batch).
//
// One frame (update): live particles age and move, those whose life is over go; then, while
// active, the emitter adds particles at its rate (a new particle is drawn where it was born,
// and starts moving in the next frame); a finite system stops emitting once it has emitted for
// its duration. A stopped system with auto-remove on removes itself from its parent in the
// frame after its last particle went.
//
// Every random choice goes through one Random (the process-wide one unless set), so a seeded
// source gives the same particles on every run.

#include "core/RefPtr.h"
#include "core/Value.h"
#include "particles/Particle.h"
#include "particles/ParticleConfig.h"
#include "render/Renderer.h"
#include "scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Random;
class Texture2D;

class ParticleSystem : public Node {
public:
    using Mode = EmitterMode;
    using PositionType = stage::PositionType;
    static constexpr float DURATION_INFINITY = ParticleConfig::kDurationInfinity;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = ParticleConfig::kEndSizeEqualToStart;

    // From a property-list asset; null, with one log line naming the file, when it is missing,
    // damaged, or names a texture that cannot be had.
    static ParticleSystem* create(const std::string& plistFile);
    // An empty system of that capacity, to be configured by the setters.
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    bool initWithFile(const std::string& plistFile);
    // `dirname` is where "textureFileName" is looked for first (with a trailing "/", or empty).
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");
    bool initWithTotalParticles(int numberOfParticles);

    // --- emission --------------------------------------------------------------------------
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Drops every particle and starts emitting again from the beginning of the duration.
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return getParticleCount() >= _config.totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // The source of every random choice; null means the process-wide Random::global().
    // The source is not owned and must outlive its use.
    void setRandom(Random* random);
    // Gives the system a source of its own, seeded.
    void setRandomSeed(uint64_t seed);

    // --- settings ----------------------------------------------------------------------------
    const ParticleConfig& getConfig() const { return _config; }
    // Keeps the live particles that still fit.
    void setTotalParticles(int total);
    int getTotalParticles() const { return _config.totalParticles; }
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    void setEmissionRate(float perSecond) { _config.emissionRate = perSecond; }
    float getEmissionRate() const { return _config.emissionRate; }
    void setEmitterMode(Mode mode) { _config.mode = mode; }
    Mode getEmitterMode() const { return _config.mode; }
    void setPositionType(PositionType type) { _config.positionType = type; }
    PositionType getPositionType() const { return _config.positionType; }

    void setLife(float seconds) { _config.life = seconds; }
    float getLife() const { return _config.life; }
    void setLifeVar(float seconds) { _config.lifeVar = seconds; }
    float getLifeVar() const { return _config.lifeVar; }
    void setAngle(float degrees) { _config.angle = degrees; }
    float getAngle() const { return _config.angle; }
    void setAngleVar(float degrees) { _config.angleVar = degrees; }
    float getAngleVar() const { return _config.angleVar; }

    void setStartSize(float points) { _config.startSize = points; }
    float getStartSize() const { return _config.startSize; }
    void setStartSizeVar(float points) { _config.startSizeVar = points; }
    float getStartSizeVar() const { return _config.startSizeVar; }
    // START_SIZE_EQUAL_TO_END_SIZE keeps every particle at its start size.
    void setEndSize(float points) { _config.endSize = points; }
    float getEndSize() const { return _config.endSize; }
    void setEndSizeVar(float points) { _config.endSizeVar = points; }
    float getEndSizeVar() const { return _config.endSizeVar; }
    void setStartSpin(float degrees) { _config.startSpin = degrees; }
    float getStartSpin() const { return _config.startSpin; }
    void setStartSpinVar(float degrees) { _config.startSpinVar = degrees; }
    float getStartSpinVar() const { return _config.startSpinVar; }
    void setEndSpin(float degrees) { _config.endSpin = degrees; }
    float getEndSpin() const { return _config.endSpin; }
    void setEndSpinVar(float degrees) { _config.endSpinVar = degrees; }
    float getEndSpinVar() const { return _config.endSpinVar; }

    void setStartColor(const Color4F& color) { _config.startColor = color; }
    const Color4F& getStartColor() const { return _config.startColor; }
    void setStartColorVar(const Color4F& color) { _config.startColorVar = color; }
    const Color4F& getStartColorVar() const { return _config.startColorVar; }
    void setEndColor(const Color4F& color) { _config.endColor = color; }
    const Color4F& getEndColor() const { return _config.endColor; }
    void setEndColorVar(const Color4F& color) { _config.endColorVar = color; }
    const Color4F& getEndColorVar() const { return _config.endColorVar; }

    // Where particles are born, in the system's space, and how far from it at most.
    void setSourcePosition(const Vec2& position) { _config.sourcePosition = position; }
    const Vec2& getSourcePosition() const { return _config.sourcePosition; }
    void setPosVar(const Vec2& variance) { _config.posVar = variance; }
    const Vec2& getPosVar() const { return _config.posVar; }

    // Gravity mode.
    void setGravity(const Vec2& gravity) { _config.gravity.gravity = gravity; }
    const Vec2& getGravity() const { return _config.gravity.gravity; }
    void setSpeed(float speed) { _config.gravity.speed = speed; }
    float getSpeed() const { return _config.gravity.speed; }
    void setSpeedVar(float speed) { _config.gravity.speedVar = speed; }
    float getSpeedVar() const { return _config.gravity.speedVar; }
    void setRadialAccel(float accel) { _config.gravity.radialAccel = accel; }
    float getRadialAccel() const { return _config.gravity.radialAccel; }
    void setRadialAccelVar(float accel) { _config.gravity.radialAccelVar = accel; }
    float getRadialAccelVar() const { return _config.gravity.radialAccelVar; }
    void setTangentialAccel(float accel) { _config.gravity.tangentialAccel = accel; }
    float getTangentialAccel() const { return _config.gravity.tangentialAccel; }
    void setTangentialAccelVar(float accel) { _config.gravity.tangentialAccelVar = accel; }
    float getTangentialAccelVar() const { return _config.gravity.tangentialAccelVar; }
    void setRotationIsDir(bool follows) { _config.gravity.rotationIsDir = follows; }
    bool getRotationIsDir() const { return _config.gravity.rotationIsDir; }

    // Radius mode.
    void setStartRadius(float points) { _config.radius.startRadius = points; }
    float getStartRadius() const { return _config.radius.startRadius; }
    void setStartRadiusVar(float points) { _config.radius.startRadiusVar = points; }
    float getStartRadiusVar() const { return _config.radius.startRadiusVar; }
    void setEndRadius(float points) { _config.radius.endRadius = points; }
    float getEndRadius() const { return _config.radius.endRadius; }
    void setEndRadiusVar(float points) { _config.radius.endRadiusVar = points; }
    float getEndRadiusVar() const { return _config.radius.endRadiusVar; }
    void setRotatePerSecond(float degrees) { _config.radius.rotatePerSecond = degrees; }
    float getRotatePerSecond() const { return _config.radius.rotatePerSecond; }
    void setRotatePerSecondVar(float degrees) { _config.radius.rotatePerSecondVar = degrees; }
    float getRotatePerSecondVar() const { return _config.radius.rotatePerSecondVar; }

    // --- looks -------------------------------------------------------------------------------
    // Replaces the picture every particle shows (null: particles are not drawn).
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _config.blend = blend; }
    const BlendFunc& getBlendFunc() const { return _config.blend; }

    // The live particles, oldest first.
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Where each live particle is drawn, in the system's space (its position type applied).
    std::vector<Vec2> getParticlePositions() const;
    // The property list the system was made from, as given; empty otherwise.
    const std::string& getResourceFile() const { return _resourceFile; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ParticleSystem();  // use create()
    ~ParticleSystem() override;

private:
    bool start(const ParticleConfig& config);
    void emit(float dt);
    // The system's origin in the space its position type keeps particles in.
    Vec2 currentOrigin() const;
    // Maps the offset between a particle's birth origin and the current one into this space.
    struct OffsetMap;
    OffsetMap offsetMap() const;
    Random& random() const;

    ParticleConfig _config;
    std::vector<Particle> _particles;
    RefPtr<Texture2D> _texture;
    QuadBatch _quads;  // the last frame's, kept for its memory
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    double _elapsed = 0;       // seconds of emission so far
    double _emitCounter = 0;   // time owed to the emitter
    Random* _random = nullptr;  // null: the process-wide source
    std::unique_ptr<Random> _ownRandom;
    std::string _resourceFile;
};

// The name the particle-editor tools and game code know the quad-drawing system by.
using ParticleSystemQuad = ParticleSystem;

}  // namespace stage
