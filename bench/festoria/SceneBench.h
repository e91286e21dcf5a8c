#pragma once
// What the scene benchmarks share: a scene of the game on the bench's stage, as the game puts one
// on screen, and its whole frames (update and draw) timed once its entrance is over.

#include "FestoriaBench.h"

namespace stage {
class Layer;
}

namespace festoria_bench {

// Puts `layer` into a new scene and runs it (no transition, so its entrance starts at once),
// then lets `entranceSeconds` of game time pass.
void showLayer(Bench& bench, stage::Layer* layer, double entranceSeconds);

// Times single frames of the running scene.
void measureFrames(Bench& bench, const std::string& name);

}  // namespace festoria_bench
