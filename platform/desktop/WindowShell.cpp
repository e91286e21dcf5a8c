/*
 * Runs the game in an SDL window: each pass drains the waiting events, runs one frame of the
 * session, presents its screen and sleeps off what is left of the frame time. Pointer positions
 * are scaled to drawable pixels, go through PointerRouter and come back to queueTouch() as frame
 * pixels. Touches, the back key and frame size changes are queued on the session's frame loop, not
 * applied on the spot. Setup has a fixed order: window and renderer, frame size, session,
 * letterbox, launch. While minimised or holding the last frame, the loop only handles events.
 */
#include "desktop/WindowShell.h"

#include "app/View.h"
#include "audio/MixerAudioBackend.h"
#include "audio/SimpleAudioEngine.h"
#include "core/Log.h"
#include "desktop/FramePresenter.h"
#include "desktop/PointerRouter.h"
#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"
#include "scene/Director.h"
#include "session/AppSession.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace festoria {

namespace {

using stage::Vec2;

constexpr PixelSize kMinimumWindow{90, 160};
constexpr Uint32 kIdleWaitMs = 100;  // how long to sleep on events while nothing is drawn

PixelSize sizeOf(const Letterbox& box) { return {box.width, box.height}; }

class WindowShell {
public:
    // The router's callback needs _session, so pointer events may be handled only after run() has
    // created it.
    WindowShell(const ShellOptions& options, stage::Application& application)
        : _options(options), _application(application),
          _router([this](TouchPhase phase, int id, Vec2 pixel) { queueTouch(phase, id, pixel); })
    {
    }

    int run();

private:
    bool openWindow();
    // The frame for the current drawable: fixed by --frame, or the largest of the window's
    // aspect ratio that fits, so the picture stays sharp and uncropped at any window size.
    PixelSize frameForDrawable() const;
    void followDrawable();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void queueTouch(TouchPhase phase, int id, Vec2 framePixel);
    void queueBackKey(bool pressed);
    void enterBackground();
    void enterForeground();
    Vec2 windowToDrawable(float x, float y) const;
    bool runOneFrame();
    void waitForFrameSlot(Uint64 frameStart) const;
    double secondsSince(Uint64 counter) const;

    const ShellOptions& _options;
    stage::Application& _application;
    // Declared before the SDL handles so that it is destroyed after them: the texture, the
    // renderer and the window must go before SDL_Quit.
    SdlVideo _video;
    WindowHandle _window;
    RendererHandle _renderer;
    std::optional<FramePresenter> _presenter;
    std::optional<AppSession> _session;
    PointerRouter _router;
    // The frame size last asked for; the view may still be waiting for it in the input queue.
    PixelSize _frame;
    bool _running = true;
    bool _inBackground = false;
    bool _holding = false;  // --hold: the last frame stays on screen
    int _framesRun = 0;
    Uint64 _lastFrameStart = 0;
};

bool WindowShell::openWindow()
{
    if (!_video.ok()) {
        STAGE_LOG_ERROR("SDL video did not start: %s", SDL_GetError());
        return false;
    }
    // Touches come as touches only, not also as a synthesised mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL reads this hint when a texture is created, so it has to be set before the first frame is
    // uploaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why mouse positions go through windowToDrawable().
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window.reset(SDL_CreateWindow("Festoria", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.window.width,
                                   _options.window.height, flags));
    if (!_window) {
        STAGE_LOG_ERROR("no window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window.get(), kMinimumWindow.width, kMinimumWindow.height);
    // Vsync is preferred but not required: without it the second attempt takes what SDL offers,
    // and waitForFrameSlot() paces the loop.
    _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (!_renderer)
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, 0));
    if (!_renderer) {
        STAGE_LOG_ERROR("no renderer for the window: %s", SDL_GetError());
        return false;
    }
    _presenter.emplace(_renderer.get());
    return true;
}

PixelSize WindowShell::frameForDrawable() const
{
    if (_options.frame)
        return *_options.frame;
    // The aspect ratio is that of the requested window, not of its present size: 540 x 960 asked
    // for and a drawable of 1200 x 1600 give a frame of 900 x 1600.
    return sizeOf(Letterbox::fit(_options.window, _presenter->drawableSize()));
}

void WindowShell::followDrawable()
{
    const PixelSize frame = frameForDrawable();
    if (frame != _frame) {
        _frame = frame;
        // In order with the touches queued before, which were measured on the old frame.
        _session->frameLoop().queueInput([this, frame] {
            _session->view().setFrameSize({float(frame.width), float(frame.height)});
        });
    }
    // Done even when the frame is unchanged, because a fixed frame still moves and scales within a
    // resized window. Touches routed from here on are in the new frame's pixels and queue up
    // behind the size change above.
    _router.setLetterbox(Letterbox::fit(_frame, _presenter->drawableSize()));
}

Vec2 WindowShell::windowToDrawable(float x, float y) const
{
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(_window.get(), &windowWidth, &windowHeight);
    const PixelSize drawable = _presenter->drawableSize();
    // Where 540 units span 1080 pixels, x = 270 becomes 540. The lower limit of 1 keeps a window
    // of zero size from dividing by zero.
    return {x * drawable.width / std::max(windowWidth, 1), y * drawable.height / std::max(windowHeight, 1)};
}

void WindowShell::queueTouch(TouchPhase phase, int id, Vec2 framePixel)
{
    // The phase, id and position are captured by value because the lambda may run after this call
    // has returned.
    _session->frameLoop().queueInput([this, phase, id, framePixel] {
        stage::View& view = _session->view();
        switch (phase) {
        case TouchPhase::Began: view.handleTouchBegin(id, framePixel); break;
        case TouchPhase::Moved: view.handleTouchMove(id, framePixel); break;
        case TouchPhase::Ended: view.handleTouchEnd(id, framePixel); break;
        case TouchPhase::Cancelled: view.handleTouchCancel(id, framePixel); break;
        }
    });
}

void WindowShell::queueBackKey(bool pressed)
{
    _session->frameLoop().queueInput([pressed] {
        stage::EventKeyboard event(stage::EventKeyboard::KeyCode::KEY_BACK, pressed);
        stage::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    });
}

void WindowShell::enterBackground()
{
    // Both the minimise event and the app event lead here; the flag lets the application hear of
    // the change once.
    if (_inBackground)
        return;
    _inBackground = true;
    _router.cancelAll();
    _application.applicationDidEnterBackground();
}

void WindowShell::enterForeground()
{
    // SDL also reports a restore when a maximised window returns to its normal size, which must
    // not count as coming back from the background.
    if (!_inBackground)
        return;
    _inBackground = false;
    _application.applicationWillEnterForeground();
    // The time spent minimised is no game time.
    _lastFrameStart = SDL_GetPerformanceCounter();
}

void WindowShell::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    // SDL sends this event for size changes made by the user and by the program alike.
    case SDL_WINDOWEVENT_SIZE_CHANGED: followDrawable(); break;
    case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
    case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Button and key releases may go to another window now.
        _router.mirrorKeyUp();
        // cancelAll() does not clear the mirror pivot, so the key is let go first. A mirrored
        // finger therefore finishes as Ended, and the fingers still down after it as Cancelled.
        _router.cancelAll();
        break;
    case SDL_WINDOWEVENT_CLOSE: _running = false; break;
    default: break;
    }
}

void WindowShell::handleKey(const SDL_KeyboardEvent& event)
{
    const bool pressed = event.type == SDL_KEYDOWN;
    switch (event.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        // A key held down sends repeated key-down events; the game gets one press and one release.
        // The mirror key needs no such test, as mirrorKeyDown() returns early while a pivot is
        // set.
        if (!event.repeat)
            queueBackKey(pressed);
        break;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        if (pressed)
            _router.mirrorKeyDown();
        else
            _router.mirrorKeyUp();
        break;
    default: break;
    }
}

void WindowShell::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: _running = false; break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // A mouse event that SDL made from a touch is dropped, since the same touch also arrives
        // as a finger event and would count twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        // The centre of the pixel under the pointer.
        const Vec2 at = windowToDrawable(event.button.x + 0.5f, event.button.y + 0.5f);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            _router.mouseDown(at);
        else
            _router.mouseUp(at);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            _router.mouseMotion(windowToDrawable(event.motion.x + 0.5f, event.motion.y + 0.5f));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const PointerKey finger = PointerKey::touchScreen(event.tfinger.touchId, event.tfinger.fingerId);
        const PixelSize drawable = _presenter->drawableSize();
        // SDL gives finger positions as fractions of the window, so 0.5 across a drawable 1080
        // pixels wide is pixel 540.
        const Vec2 at{event.tfinger.x * drawable.width, event.tfinger.y * drawable.height};
        if (event.type == SDL_FINGERDOWN)
            _router.fingerDown(finger, at);
        else if (event.type == SDL_FINGERMOTION)
            _router.fingerMotion(finger, at);
        else
            _router.fingerUp(finger, at);
        break;
    }
    default: break;
    }
}

double WindowShell::secondsSince(Uint64 counter) const
{
    return double(SDL_GetPerformanceCounter() - counter) / double(SDL_GetPerformanceFrequency());
}

bool WindowShell::runOneFrame()
{
    const Uint64 now = SDL_GetPerformanceCounter();
    // The fixed clock passes the same step however long the frame really took; otherwise the step
    // is the time since the previous frame started.
    const float dt = _options.fixedClock ? AppSession::kFixedFrameTime
                                         : float(double(now - _lastFrameStart) / double(SDL_GetPerformanceFrequency()));
    _lastFrameStart = now;
    // When the session reports the end, this frame is neither counted nor presented, and run()
    // leaves its loop.
    if (!_session->runFrame(dt))
        return false;
    ++_framesRun;
    _presenter->present(_session->screen());
    return true;
}

// Vsync paces the loop where the display has it; elsewhere (a virtual display) this caps it at
// the director's frame rate.
void WindowShell::waitForFrameSlot(Uint64 frameStart) const
{
    const double remaining = stage::Director::getInstance()->getAnimationInterval() - secondsSince(frameStart);
    // SDL_Delay takes whole milliseconds, so a remainder up to one is not slept. With an interval
    // of 1/60 s and 5 ms spent, 11.67 ms remain and the delay asked for is 11 ms.
    if (remaining > 0.001)
        SDL_Delay(Uint32(remaining * 1000));
}

int WindowShell::run()
{
    if (!openWindow())
        return 1;
    // The window plays through the sound card (or silently when there is none); headless runs
    // keep the recording backend.
    stage::SimpleAudioEngine::getInstance()->setBackend(stage::openDeviceAudioBackend());
    // Needs the presenter that openWindow() made, and comes before the session, which is built
    // with this size.
    _frame = frameForDrawable();
    _session.emplace(_application, _options, _frame);
    // Until this is set, the router's empty box contains no point and would ignore presses.
    _router.setLetterbox(Letterbox::fit(_frame, _presenter->drawableSize()));
    if (!_session->launch()) {
        STAGE_LOG_ERROR("the application did not launch");
        return 1;
    }
    // Zeroed first, so if the query fails the log line prints "?" for the name and no vsync.
    SDL_RendererInfo renderer{};
    SDL_GetRendererInfo(_renderer.get(), &renderer);
    STAGE_LOG_INFO("window %d x %d, frame %d x %d, SDL renderer %s%s", _options.window.width, _options.window.height,
                   _frame.width, _frame.height, renderer.name ? renderer.name : "?",
                   renderer.flags & SDL_RENDERER_PRESENTVSYNC ? " with vsync" : "");
    int exitCode = 0;
    const Uint64 runStart = SDL_GetPerformanceCounter();
    // Set back by a sixtieth of a second so that the first measured step is about one frame long
    // instead of nearly zero.
    _lastFrameStart = runStart - SDL_GetPerformanceFrequency() / 60;
    while (_running) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        if (_inBackground || _holding) {
            // Waiting with a time limit keeps the idle loop from spinning, while an event still
            // wakes it at once.
            if (SDL_WaitEventTimeout(&event, kIdleWaitMs))
                handle(event);
            // Presented again on every pass, so that a resized or uncovered window gets the held
            // picture back.
            if (_holding)
                _presenter->present(_session->screen());
            continue;
        }
        // The whole queue is emptied before the frame runs, so input that has already arrived does
        // not lag a frame behind for each event waiting.
        while (SDL_PollEvent(&event))
            handle(event);
        // _running is tested again because one of the events just handled may have closed the
        // window.
        if (!_running || !runOneFrame())
            break;
        // A limit of 0 never matches and the run goes on. The count rises by one per frame, so
        // testing for equality cannot miss the limit.
        if (_options.frames > 0 && _framesRun == _options.frames) {
            // A picture that cannot be saved makes the exit code 1 but does not stop a requested
            // hold.
            if (!_options.shot.empty() && !_session->saveShot(_options.shot))
                exitCode = 1;
            if (!_options.hold)
                break;
            _holding = true;
            STAGE_LOG_INFO("holding frame %d until the window is closed", _framesRun);
            continue;
        }
        waitForFrameSlot(frameStart);
    }
    const double seconds = secondsSince(runStart);
    STAGE_LOG_INFO("%d frames in %.1f s (%.1f a second)", _framesRun, seconds, seconds > 0 ? _framesRun / seconds : 0.0);
    // Ends the session while the window, the renderer and SDL still exist.
    _session.reset();
    return exitCode;
}

}  // namespace

int runWindow(const ShellOptions& options, stage::Application& application)
{
    // The shell keeps references to both arguments, so they must outlive this call; its destructor
    // closes the window on return.
    WindowShell shell(options, application);
    return shell.run();
}

}  // namespace festoria
