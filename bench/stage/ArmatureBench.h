#pragma once
// The armature benchmark, run by the stage-bench main after its frame lines.

namespace bench {

// A 40-bone figure of about 300 × 700 design points, every bone moving, stepped and drawn on a
// 1080 × 1920 frame on one thread; then the same figure standing still. Prints
// "armature median_ms=M p99_ms=P update_ms=U quads=Q resting_ms=R".
void printArmatureBench();

}  // namespace bench
