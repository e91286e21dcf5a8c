/*
 * Builds a particle system from a map of editor keys and then gives it a dot painted in code, so
 * no settings file or picture has to be on disk.
 */
#include "showcase/Bubbles.h"

#include "core/Value.h"
#include "particles/ParticleSystem.h"
#include "scene/Texture2D.h"
#include "showcase/Pictures.h"

namespace festoria::showcase {

// Eight bubbles a second living about five seconds would make 40 at once, so the limit of 36 is
// what holds the crowd down; raise both together for a denser band.
stage::ParticleSystem* createBubbles(float width, float scale)
{
    // Slow, few and faint: they rise a third of the screen, swelling a little and fading out.
    const stage::ValueMap settings{
        {"maxParticles", 36}, {"emitterType", 0}, {"positionType", 0}, {"duration", -1.0f},
        {"particleLifespan", 5.0f}, {"particleLifespanVariance", 1.5f}, {"emissionRate", 8.0f},
        {"angle", 90.0f}, {"angleVariance", 12.0f}, {"speed", 55.0f}, {"speedVariance", 20.0f},
        {"gravityx", 0.0f}, {"gravityy", 0.0f}, {"tangentialAcceleration", 0.0f}, {"tangentialAccelVariance", 8.0f},
        {"sourcePositionVariancex", width / 2}, {"sourcePositionVariancey", 10.0f},
        {"startParticleSize", 30.0f}, {"startParticleSizeVariance", 12.0f},
        {"finishParticleSize", 44.0f}, {"finishParticleSizeVariance", 12.0f},
        // Pink to lilac to mint, around a pastel middle.
        {"startColorRed", 0.9f}, {"startColorGreen", 0.78f}, {"startColorBlue", 0.9f}, {"startColorAlpha", 0.9f},
        {"startColorVarianceRed", 0.1f}, {"startColorVarianceGreen", 0.14f}, {"startColorVarianceBlue", 0.1f},
        {"startColorVarianceAlpha", 0.1f},
        {"finishColorRed", 0.9f}, {"finishColorGreen", 0.85f}, {"finishColorBlue", 1.0f}, {"finishColorAlpha", 0.0f},
    };
    auto* bubbles = stage::makeAutoreleased<stage::ParticleSystem>();
    if (!bubbles->initWithDictionary(settings, ""))
        return nullptr;
    // The settings bring no picture, so the dot is set once they are accepted. It is white, which
    // leaves the tint to the particle colours.
    bubbles->setTexture(stage::Texture2D::createWithSurface(paintSoftDot(scale), scale));
    return bubbles;
}

}  // namespace festoria::showcase
