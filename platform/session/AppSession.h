#pragma once
// One run of the application, as both shells drive it: the view of the frame, the game's platform
// services, the launch hooks, the frame loop, and the frame just drawn saved as a picture. The
// shells differ only in where input comes from, which clock they feed, and whether the frame is
// shown.

#include "app/Application.h"
#include "cli/ShellOptions.h"
#include "core/RefPtr.h"
#include "services/DesktopServices.h"
#include "services/ProgramLauncher.h"

#include <memory>
#include <string>

namespace stage {
class RenderTarget;
class View;
}  // namespace stage

namespace festoria {

class AppSession {
public:
    static constexpr float kFixedFrameTime = 1.0f / 60;

    // Installs the desktop services as the command line chose them, for the session's lifetime.
    AppSession(stage::Application& application, const ShellOptions& options, PixelSize frame);
    // Takes the services away, then tears the director down while the application still exists.
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // The launch hooks (after removing the saved progress, when asked); false when the
    // application refused to start.
    bool launch();
    // One frame of `dt` seconds; false once the application has ended.
    bool runFrame(float dt);

    stage::Application& application() { return _application; }
    stage::View& view() { return *_view; }
    stage::FrameLoop& frameLoop() { return _frameLoop; }
    // The frame just drawn, or null before the first.
    const stage::RenderTarget* screen() const;
    // The frame just drawn as a PNG, upright, straight alpha. Logs why it failed.
    bool saveShot(const std::string& path) const;

private:
    stage::Application& _application;
    stage::RefPtr<stage::View> _view;
    stage::FrameLoop _frameLoop;
    bool _resetProgress;
    services::SpawnLauncher _launcher;
    std::unique_ptr<services::DesktopServices> _services;
};

}  // namespace festoria
