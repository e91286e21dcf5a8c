/*
 * Owns the view and the platform services for one run of the game and drives it from launch
 * through runFrame to an optional saveShot. The constructor installs the services globally before
 * launch starts the application, and the destructor undoes this in a fixed order.
 */
#include "session/AppSession.h"

#include "app/View.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "io/UserDefault.h"
#include "render/Renderer.h"
#include "scene/Director.h"

namespace festoria {

namespace {

// The key-value store holds only the progression, so removing its file starts the game afresh.
void removeSavedProgress()
{
    stage::UserDefault& store = stage::UserDefault::getInstance();
    const std::string path = store.getStorePath();
    // The store is reset below even when no file was removed, because it may hold values in
    // memory.
    if (stage::FileUtils::getInstance().removeFile(path))
        STAGE_LOG_INFO("removed the saved progress %s", path.c_str());
    store.setStorePath(path);  // forget anything read from it already
}

}  // namespace

AppSession::AppSession(stage::Application& application, const ShellOptions& options, PixelSize frame)
    : _application(application), _view(stage::View::create("Festoria", {float(frame.width), float(frame.height)})),
      _resetProgress(options.resetProgress),
      _services(std::make_unique<services::DesktopServices>(
          *_view, _launcher,
          services::DesktopServicesOptions{.ads = options.ads, .privacyUrl = options.privacyUrl, .settingsFile = {}}))
{
    // Only a plain pointer is installed; the session keeps ownership, so the destructor must
    // withdraw it before the services go.
    PlatformServices::install(_services.get());
}

AppSession::~AppSession()
{
    PlatformServices::install(nullptr);
    _services.reset();  // its advertisement card leaves the scene while there still is one
    // Objects still waiting in the pool are released while the Director exists, since their
    // destructors may use it.
    stage::AutoreleasePool::current().drain();
    stage::Director::destroyInstance();
}

bool AppSession::launch()
{
    // The removal must come before the application starts, or the game could load the old progress
    // first.
    if (_resetProgress)
        removeSavedProgress();
    return stage::startApplication(_application, [this] { return _view.get(); });
}

bool AppSession::runFrame(float dt) { return _frameLoop.runFrame(dt); }

const stage::RenderTarget* AppSession::screen() const { return stage::Director::getInstance()->getScreenTarget(); }

bool AppSession::saveShot(const std::string& path) const
{
    const stage::RenderTarget* target = screen();
    // There is no target until a frame has been drawn, so runFrame has to come before a shot.
    if (!target) {
        STAGE_LOG_ERROR("no frame was drawn, so there is no shot for %s", path.c_str());
        return false;
    }
    const stage::Surface& surface = *target->surface();
    // The pixels are read back upright, so the image needs no flip before it is saved.
    const stage::Image image(surface.width(), surface.height(), target->readPixelsUpright());
    if (!image.savePng(path)) {
        STAGE_LOG_ERROR("could not save the shot %s", path.c_str());
        return false;
    }
    STAGE_LOG_INFO("saved the shot %s (%d x %d)", path.c_str(), surface.width(), surface.height());
    return true;
}

}  // namespace festoria
