/*
 * Builds, runs and draws a particle emitter. Successful init paths end in start(), which stores
 * the settings and sets emission going; from then on update() advances the live particles and lets
 * emit() append new ones to the same vector. That vector stays in order of birth, because
 * particles join at the back and are erased in place. offsetMap() turns a move of the system since
 * a particle's birth into a shift, and both draw() and getParticlePositions() use it, so they
 * agree on where a particle is.
 */
#include "particles/ParticleSystem.h"

#include "core/Log.h"
#include "core/Random.h"
#include "io/Plist.h"
#include "particles/ParticleTexture.h"
#include "scene/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

template <class Init>
ParticleSystem* makeSystem(Init&& init)
{
    auto* system = new ParticleSystem();
    // On failure, release() drops the only reference and destroys the half-built system. On
    // success, autorelease() hands that reference to the pool, so a caller that wants to keep the
    // system must retain it or add it to a parent.
    if (!init(*system)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

std::string folderOf(const std::string& path)
{
    // Keeps the slash, so a file name can be appended directly: "fx/fire.plist" gives "fx/", and
    // "fire.plist" gives an empty string.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Clamps first, because variance or fading can push a channel outside 0 to 1, then rounds to
// nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Particles born elsewhere (FREE: at another world position; RELATIVE: at another position in
// the parent) are drawn shifted by the difference, mapped into the system's space.
struct ParticleSystem::OffsetMap {
    bool shifts = false;
    Vec2 origin;
    AffineTransform toNode;  // linear part only

    Vec2 operator()(const Particle& p) const { return shifts ? p.pos + toNode.applyToVector(p.startPos - origin) : p.pos; }
};

ParticleSystem::ParticleSystem() = default;
// Defined here, where Random and Texture2D are complete types; the header only declares them, and
// the smart pointers need the full types to destroy what they hold.
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    return makeSystem([&](ParticleSystem& s) { return s.initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles)
{
    return makeSystem([&](ParticleSystem& s) { return s.initWithTotalParticles(numberOfParticles); });
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    _resourceFile = plistFile;
    Value root = PlistReader::fromFile(plistFile);
    if (root.isNull())
        return false;  // the reader has said why
    if (root.getType() != Value::Type::Map) {
        STAGE_LOG_WARN("particles: %s is not a dictionary", plistFile.c_str());
        return false;
    }
    return initWithDictionary(root.asValueMap(), folderOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname)
{
    // Both arms yield a temporary string, which the reference keeps alive to the end of the
    // function.
    const std::string& source = _resourceFile.empty() ? std::string("<dictionary>") : _resourceFile;
    std::string error;
    std::optional<ParticleConfig> config = ParticleConfig::fromValueMap(dictionary, &error);
    if (!config) {
        STAGE_LOG_WARN("particles: %s: %s", source.c_str(), error.c_str());
        return false;
    }
    // Naming no texture is no failure: the system still runs, and draw() shows nothing until
    // setTexture() supplies one. A texture that is named but cannot be had fails the whole init.
    if (namesTexture(*config)) {
        Texture2D* texture = loadParticleTexture(*config, dirname, source);
        if (!texture)
            return false;
        _texture = texture;
    }
    setPosition(config->systemPosition);
    return start(*config);
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    // Refuses a capacity out of range, where setTotalParticles() clamps it. The default emission
    // rate is 0, so nothing is born until a setter raises it.
    if (numberOfParticles < 0 || numberOfParticles > ParticleConfig::kMaxTotalParticles)
        return false;
    ParticleConfig config;
    config.totalParticles = numberOfParticles;
    return start(config);
}

bool ParticleSystem::start(const ParticleConfig& config)
{
    if (!Node::init())
        return false;
    _config = config;
    // Emission stops at totalParticles, so reserving that many now spares reallocations while
    // running.
    _particles.reserve(static_cast<size_t>(_config.totalParticles));
    resetSystem();
    scheduleUpdate();  // waits until the system is on stage
    return true;
}

// --- emission ------------------------------------------------------------------------------------

void ParticleSystem::stopSystem()
{
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem()
{
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::setRandom(Random* random)
{
    _random = random;
    _ownRandom.reset();
}

void ParticleSystem::setRandomSeed(uint64_t seed)
{
    // The old source of our own dies in this assignment, so _random must be pointed at the new one
    // straight after.
    _ownRandom = std::make_unique<Random>(seed);
    _random = _ownRandom.get();
}

Random& ParticleSystem::random() const { return _random ? *_random : Random::global(); }

void ParticleSystem::setTotalParticles(int total)
{
    total = std::clamp(total, 0, ParticleConfig::kMaxTotalParticles);
    _config.totalParticles = total;
    // Cuts from the back, so the youngest particles go and the oldest stay.
    if (_particles.size() > static_cast<size_t>(total))
        _particles.resize(static_cast<size_t>(total));
    _particles.reserve(static_cast<size_t>(total));
}

void ParticleSystem::update(float dt)
{
    // Tested before anything ages, so a system whose last particle dies in this call is removed by
    // the next one.
    if (_autoRemoveOnFinish && !_active && _particles.empty()) {
        // The parent may hold the last reference: keep this alive until the frame ends.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
        return;
    }
    // Removing in place keeps the drawing order: older particles stay below newer ones.
    std::erase_if(_particles, [&](Particle& p) { return !advanceParticle(p, _config, dt); });
    if (_active)
        emit(dt);
}

// Time is saved up in _emitCounter and spent one interval per particle. At 10 particles a second,
// a frame of 0.25 s pays for two (0.1 s each) and carries about 0.05 s over, leaving the tolerance
// aside. The tolerance keeps rounding errors from delaying a particle by a frame.
void ParticleSystem::emit(float dt)
{
    const size_t total = static_cast<size_t>(_config.totalParticles);
    if (_config.emissionRate > 0 && _particles.size() < total) {
        // A full system owes nothing: freed places fill at the rate, not in a burst.
        _emitCounter += dt;
        const double interval = 1.0 / _config.emissionRate;
        const Vec2 origin = currentOrigin();
        while (_particles.size() < total && _emitCounter + kTimeTolerance >= interval) {
            _particles.push_back(spawnParticle(_config, random(), origin));
            _emitCounter -= interval;
        }
    }
    // Runs even when the system is full or the rate is 0, so the duration measures time, not
    // particles. The check comes after emission, so the last frame still emits, and a duration of
    // 0 gives one frame of it.
    _elapsed += dt;
    if (_config.duration != DURATION_INFINITY && _elapsed + kTimeTolerance >= _config.duration)
        stopSystem();
}

Vec2 ParticleSystem::currentOrigin() const
{
    switch (_config.positionType) {
    case PositionType::FREE: return getNodeToWorldTransform().apply(Vec2{});
    case PositionType::RELATIVE: return getPosition();
    case PositionType::GROUPED: break;
    }
    return {};
}

ParticleSystem::OffsetMap ParticleSystem::offsetMap() const
{
    OffsetMap map;
    if (_config.positionType == PositionType::GROUPED)
        return map;
    AffineTransform toOrigin = _config.positionType == PositionType::FREE ? getNodeToWorldTransform() : getNodeToParentTransform();
    // A difference between two positions is a vector, so only rotation, scale and skew may act on
    // it. If an unrotated FREE system at scale 2 moves from world x 100 to 140, the offset is 100
    // - 140 = -40, which maps to -20 in its own space: the particle stays put on screen.
    toOrigin.tx = toOrigin.ty = 0;
    map.shifts = true;
    map.origin = currentOrigin();
    map.toNode = toOrigin.inverse();
    return map;
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const
{
    const OffsetMap place = offsetMap();
    std::vector<Vec2> positions;
    positions.reserve(_particles.size());
    for (const Particle& p : _particles)
        positions.push_back(place(p));
    return positions;
}

// --- drawing -------------------------------------------------------------------------------------

void ParticleSystem::setTexture(Texture2D* texture) { _texture = texture; }

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (!_texture || _particles.empty())
        return;
    const OffsetMap place = offsetMap();
    _quads.texture = _texture->getSurface();
    _quads.sourceRect = {Vec2{}, _texture->getContentSizeInPixels()};
    _quads.blend = _config.blend;
    _quads.sampling = _texture->getSampling();
    _quads.quads.clear();
    const float opacity = _displayedOpacity / 255.0f;
    const float red = _displayedColor.r / 255.0f, green = _displayedColor.g / 255.0f, blue = _displayedColor.b / 255.0f;

    for (const Particle& p : _particles) {
        const uint8_t alpha = toByte(p.color.a * opacity);
        if (p.size <= 0 || alpha == 0)
            continue;
        // The quad turns about its centre, clockwise by the particle's spin.
        const Vec2 centre = place(p);
        const float turn = degreesToRadians(p.rotation);
        const float c = std::cos(turn), s = std::sin(turn), half = p.size * 0.5f;
        // Turns a square spanning 0 to size and moves its middle onto the centre. Without a turn,
        // size 10 at centre (50, 50) gives a translation of 50 - 5 = 45 on both axes.
        const AffineTransform local{c, -s, s, c, centre.x - half * (c + s), centre.y - half * (c - s)};
        _quads.quads.push_back({transform * local,
                                {p.size, p.size},
                                {toByte(p.color.r * red), toByte(p.color.g * green), toByte(p.color.b * blue)},
                                alpha});
    }
    renderer.drawQuads(_quads);
}

}  // namespace stage
