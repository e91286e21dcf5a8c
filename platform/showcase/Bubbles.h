#pragma once
// Soft pastel bubbles rising gently over a band `width` points wide: a particle system set up by
// particle-editor keys, its dot painted in code. Its random choices come from Random::global(),
// so a seeded run repeats.

namespace stage {
class ParticleSystem;
}

namespace festoria::showcase {

// Emitting from its position, the middle of the band; null if the settings are refused.
stage::ParticleSystem* createBubbles(float width, float scale);

}  // namespace festoria::showcase
