#pragma once
// The game's application hooks, called by the platform shell: the graphics-context request,
// the launch, and going to the background and coming back.

#include "app/Application.h"

class AppDelegate : public stage::Application {
public:
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;

    void initGLContextAttrs() override;
    // Geometry, search paths, services warm-up and share texts, then the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and pauses the music.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, starts an advertising break unless a full-screen advertisement is
    // already up, and resumes the music where it paused.
    void applicationWillEnterForeground() override;

protected:
    // Covers the running scene with an advertisement-loading overlay (z-order 9999) followed by an
    // interstitial.
    virtual void startAdvertisingBreak();
};
