#include "scene/Director.h"

#include <utility>

#include "app/View.h"
#include "core/Ref.h"
#include "input/EventDispatcher.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/TextureCache.h"
#include "scene/TransitionScene.h"
#include "time/ActionManager.h"
#include "time/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
Director* gDirector = nullptr;
constexpr Size kDefaultDesignSize{640, 960};
}  // namespace

Director* Director::getInstance()
{
    if (!gDirector)
        gDirector = new Director();
    return gDirector;
}

Director* Director::peekInstance() { return gDirector; }

void Director::destroyInstance()
{
    delete gDirector;
    gDirector = nullptr;
}

Director::Director()
{
    _scheduler = Scheduler::create();
    _scheduler->retain();
    _actionManager = ActionManager::create();
    _actionManager->retain();
    _eventDispatcher = EventDispatcher::create();
    _eventDispatcher->retain();
    _renderer = new Renderer();
    // A resting scene then costs only its visit: the screen keeps what did not change.
    _renderer->setPartialRedraw(true);
}

Director::~Director()
{
    // Scenes go first: their nodes still reach the scheduler, actions and events while leaving.
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    for (Scene* scene : _sceneStack)
        discardStackedScene(scene);
    _sceneStack.clear();
    if (_nextScene)
        _nextScene->release();
    AutoreleasePool::current().drain();
    _screenTarget = nullptr;
    if (_view)
        _view->release();
    // Actions hold their targets: nodes freed with them still unregister from the scheduler and
    // the dispatcher, so those go last.
    // Each pointer is cleared before its release so that nodes freed meanwhile skip it.
    std::exchange(_actionManager, nullptr)->release();
    std::exchange(_scheduler, nullptr)->release();
    std::exchange(_eventDispatcher, nullptr)->release();
    if (_textureCache)
        _textureCache->release();
    delete _renderer;
}

void Director::setView(View* view)
{
    if (view)
        view->retain();
    if (_view)
        _view->release();
    _view = view;
}

// --- geometry ------------------------------------------------------------------------------------

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : kDefaultDesignSize; }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2{}; }
Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : kDefaultDesignSize; }

float Director::getContentScaleFactor() const
{
    return _view ? std::max(_view->getScaleX(), _view->getScaleY()) : 1.0f;
}

// --- the scene stack -----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene || !_sceneStack.empty())
        return;
    pushScene(scene);
}

void Director::pushScene(Scene* scene)
{
    if (!scene)
        return;
    _sendCleanupToScene = false;
    scene->retain();
    _sceneStack.push_back(scene);
    setPendingScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    if (_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    _sendCleanupToScene = true;
    scene->retain();
    discardStackedScene(_sceneStack.back());
    _sceneStack.back() = scene;
    setPendingScene(scene);
}

void Director::popScene()
{
    if (_sceneStack.size() <= 1) {
        end();
        return;
    }
    discardStackedScene(_sceneStack.back());
    _sceneStack.pop_back();
    _sendCleanupToScene = true;
    setPendingScene(_sceneStack.back());
}

void Director::popToRootScene()
{
    if (_sceneStack.size() <= 1)
        return;
    while (_sceneStack.size() > 1) {
        discardStackedScene(_sceneStack.back());
        _sceneStack.pop_back();
    }
    _sendCleanupToScene = true;
    setPendingScene(_sceneStack.back());
}

void Director::setPendingScene(Scene* scene)
{
    scene->retain();
    if (_nextScene)
        _nextScene->release();
    _nextScene = scene;
}

// Drops the stack's reference. The running scene is cleaned up when it leaves the screen; a scene
// pushed under it has already left (or one still waiting never came on) and is cleaned up here.
void Director::discardStackedScene(Scene* scene)
{
    if (scene != _runningScene)
        scene->cleanup();
    scene->release();
}

void Director::setNextScene()
{
    Scene* incoming = _nextScene;  // its reference becomes the running scene's
    _nextScene = nullptr;
    Scene* outgoing = _runningScene;
    if (incoming == outgoing) {  // pushed and popped within one frame
        incoming->release();
        return;
    }
    _runningScene = incoming;

    if (auto* transition = dynamic_cast<TransitionScene*>(incoming)) {
        // The transition takes the outgoing scene over and runs its hooks at the right times.
        transition->takeOver(outgoing, _sendCleanupToScene);
        transition->onEnter();
        transition->onEnterTransitionDidFinish();
    } else {
        if (outgoing)
            outgoing->onExitTransitionDidStart();
        // The incoming scene of a finished transition has been entered by the transition.
        if (!incoming->isRunning())
            incoming->onEnter();
        if (outgoing) {
            outgoing->onExit();
            if (_sendCleanupToScene)
                outgoing->cleanup();
        }
        incoming->onEnterTransitionDidFinish();
    }
    if (outgoing)
        outgoing->release();
}

// --- running -------------------------------------------------------------------------------------

void Director::pause() { _paused = true; }
void Director::resume() { _paused = false; }

void Director::mainLoop(float dt)
{
    if (!_animating) {
        AutoreleasePool::current().drain();
        return;
    }
    if (!_paused) {
        _scheduler->update(dt);
        _actionManager->update(dt * _scheduler->getTimeScale());
    }
    if (_nextScene)
        setNextScene();
    drawScene();
    ++_totalFrames;
    AutoreleasePool::current().drain();
}

void Director::drawScene()
{
    if (!_view)
        return;
    updateScreenTarget();
    if (!_screenTarget)
        return;
    _renderer->resetStats();
    _renderer->pushTarget(_screenTarget);
    _renderer->clear(Color4B::BLACK);
    if (_runningScene) {
        const Vec2 origin = getVisibleOrigin();
        _runningScene->visit(*_renderer, AffineTransform::translation(-origin.x, -origin.y));
    }
    _renderer->popTarget();
}

void Director::updateScreenTarget()
{
    const Size frame = _view->getFrameSize();
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    const Size visible = _view->getVisibleSize();
    if (_screenTarget && _screenTarget->surface()->width() == width && _screenTarget->surface()->height() == height &&
        _screenTarget->designSize() == visible)
        return;
    _screenTarget = width > 0 && height > 0 ? RenderTarget::createScreen(width, height, visible) : nullptr;
}

TextureCache* Director::getTextureCache() const
{
    if (!_textureCache) {
        _textureCache = TextureCache::create();
        _textureCache->retain();
    }
    return _textureCache;
}

}  // namespace stage
