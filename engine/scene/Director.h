#pragma once
// The director owns the running scene, the frame loop's services (scheduler, actions, events,
// renderer, caches) and scene changes. One frame (mainLoop): scheduler tick (timers, then actions)
// → pending scene change → draw → drain the autorelease pool. Input is delivered by the shell
// before mainLoop.
//
// A scene change, without a transition, all in the frame of the change: outgoing
// onExitTransitionDidStart, incoming onEnter, outgoing onExit (and cleanup when it is replaced or
// popped, not when a scene is pushed over it), incoming onEnterTransitionDidFinish. A transition
// (TransitionScene) spreads the same hooks over its duration.

#include "core/Math.h"
#include "core/Ref.h"
#include "core/RefPtr.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace stage {

class ActionManager;
class EventDispatcher;
class Renderer;
class RenderTarget;
class Scene;
class Scheduler;
class SpriteFrameCache;
class TextureCache;
class View;

class Director {
public:
    static Director* getInstance();
    // The director if one exists, without making one (for code that runs during teardown).
    static Director* peekInstance();
    // Ends the run and frees everything the director holds (tests call this between cases).
    static void destroyInstance();

    void setView(View* view);
    View* getView() const { return _view; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    TextureCache* getTextureCache() const;

    // The design area on screen: the view's visible size and origin (its design size until a view is set).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;  // the design resolution
    // Screen pixels per design point (1 until a view is set); text and cached textures are made
    // at this scale so that they stay sharp.
    float getContentScaleFactor() const;

    void runWithScene(Scene* scene);
    // Scene changes take effect at the frame's scene change, after the scheduler tick: in the same
    // frame when asked for from a timer or an action, in the next one otherwise. `scene` may be a
    // transition.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below the top one; with a single scene on the stack the director ends.
    void popScene();
    // Discards every scene above the bottom one, which becomes the running scene again.
    void popToRootScene();
    // During a transition the running scene is the transition itself.
    Scene* getRunningScene() const { return _runningScene; }
    size_t getSceneStackSize() const { return _sceneStack.size(); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // The application asks to stop; the shell's loop ends after this frame.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }
    // Stops and restarts the frame loop (going to background and back); a stopped mainLoop only
    // drains the autorelease pool, so input delivered meanwhile stays harmless.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Pauses and resumes timers and actions (drawing goes on).
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // One frame of dt seconds. Draws into the view's screen target (nothing without a view).
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }
    // The frame just drawn: the view's frame in pixels showing the visible design area.
    RenderTarget* getScreenTarget() const { return _screenTarget; }

private:
    Director();
    ~Director();
    void setNextScene();
    void setPendingScene(Scene* scene);
    void discardStackedScene(Scene* scene);
    void drawScene();
    void updateScreenTarget();

    View* _view = nullptr;  // retained
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Renderer* _renderer = nullptr;
    RefPtr<RenderTarget> _screenTarget;
    mutable TextureCache* _textureCache = nullptr;  // made on first use
    std::vector<Scene*> _sceneStack;  // retained
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    bool _sendCleanupToScene = false;
    bool _ending = false;
    bool _animating = true;
    bool _paused = false;
    bool _displayStats = false;
    double _animationInterval = 1.0 / 60;
    uint64_t _totalFrames = 0;
};

}  // namespace stage
