#pragma once
// The application hooks a game implements, and the loop that runs frames. The shell (desktop
// window or headless runner) creates the view, calls the hooks and feeds frames.

#include "core/Math.h"

#include <functional>
#include <vector>

namespace stage {

class View;

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    // The one application object of the process (the last constructed).
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();
};

// One frame of the main loop: deliver queued input, advance the audio clock, then the director's frame (scheduler tick,
// pending scene change, draw, autorelease drain). Real elapsed time is clamped so a stall does not
// make the game jump; the headless shell passes exactly 1/60 s.
class FrameLoop {
public:
    static constexpr float kMaxFrameTime = 1.0f / 15;

    // Input events are queued by the shell as they arrive and delivered at the start of the frame.
    void queueInput(std::function<void()> deliver);
    // Returns false once the director is ending.
    bool runFrame(float dt);

private:
    std::vector<std::function<void()>> _queuedInput;
};

// The launch both shells share, in the order games rely on: the GL attributes hook, then the view
// (made by `createView`, which may read those attributes), set on the director, then
// applicationDidFinishLaunching. Returns false when no view was made or the launch failed.
bool startApplication(Application& application, const std::function<View*()>& createView);

}  // namespace stage
