#pragma once
// The desktop shell: an SDL2 window showing the game's frame letterboxed, the mouse, touch
// screens and the keyboard as the game's input, minimise and restore as background and
// foreground, real elapsed time per frame (or the fixed clock).

#include "cli/ShellOptions.h"

namespace stage {
class Application;
}

namespace festoria {

// Runs until the window is closed, the application ends, or `options.frames` frames have run.
// Returns the process exit code.
int runWindow(const ShellOptions& options, stage::Application& application);

}  // namespace festoria
