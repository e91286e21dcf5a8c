/*
 * Starts the application in a session, steps it frame by frame with a fixed duration, then saves a
 * picture if a path was given. A failed launch or a failed save ends in exit code 1.
 */
#include "headless/HeadlessShell.h"

#include "core/Log.h"
#include "session/AppSession.h"

namespace festoria {

int runHeadless(const ShellOptions& options, stage::Application& application)
{
    AppSession session(application, options, options.frame.value_or(ShellOptions::kDefaultHeadlessFrame));
    if (!session.launch()) {
        STAGE_LOG_ERROR("the application did not launch");
        return 1;
    }
    // A frame that returns false ends the loop early without counting as a failure: the shot is
    // still saved and the exit code can still be 0.
    for (int frame = 0; frame < options.frames; ++frame)
        if (!session.runFrame(AppSession::kFixedFrameTime))
            break;
    if (!options.shot.empty() && !session.saveShot(options.shot))
        return 1;
    return 0;
}

}  // namespace festoria
