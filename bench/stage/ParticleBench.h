#pragma once
// The particle benchmark, run by the stage-bench main after its frame lines.

namespace bench {

// Ten systems of 300 particles of 8–24 design points, updated and drawn on a 1080 × 1920
// frame on one thread. Prints "particles median_ms p99_ms update_ms quads pixels": the frame's
// update and draw, the update alone, the quads drawn and the frame pixels they cover.
void printParticleBench();

}  // namespace bench
