#pragma once
// The particle benchmark, run by the stage-bench main after its frame lines.

namespace bench {

// Ten systems of 300 particles of 8–24 design points, updated and drawn on a 1080 × 1920
// frame on one thread. Prints "particles median_ms=M p99_ms=P quads=Q".
void printParticleBench();

}  // namespace bench
