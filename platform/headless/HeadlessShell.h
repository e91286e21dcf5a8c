#pragma once
// The headless shell: the application without a window or an audio device, exactly 1/60 s per
// frame, so a run with the same seed is the same run on every machine.

#include "cli/ShellOptions.h"

namespace stage {
class Application;
}

namespace festoria {

// Runs `options.frames` frames and saves the shot if asked. Returns the process exit code.
int runHeadless(const ShellOptions& options, stage::Application& application);

}  // namespace festoria
