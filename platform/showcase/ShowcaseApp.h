#pragma once
// The application both shells run until the game exists: a scene that shows what the engine
// draws and animates, to look at and to take screenshots of.

#include "app/Application.h"

namespace festoria::showcase {

class ShowcaseApp : public stage::Application {
public:
    // The design resolution the scene is laid out for; the frame's aspect ratio widens it.
    static constexpr float kDesignWidth = 640, kDesignHeight = 960;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace festoria::showcase
