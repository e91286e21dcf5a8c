#pragma once
// The layout benchmark, run by the stage-bench main after its frame lines.

namespace bench {

// Reads a 300-node layout (sprites from files and a sheet, buttons, image views, check boxes,
// texts, panels, a timeline of 100 tracks) whose pictures are already in the texture cache, as
// a scene does when it starts. Prints "layout_load median_ms=M p99_ms=P nodes=N".
void printLayoutBench();

}  // namespace bench
