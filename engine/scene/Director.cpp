#include "scene/Director.h"

#include "core/Ref.h"
#include "input/EventDispatcher.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/TextureCache.h"
#include "time/ActionManager.h"
#include "time/Scheduler.h"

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
}

Director::~Director()
{
    // Scenes go first: their nodes still reach the scheduler, actions and events while leaving.
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
    }
    for (Scene* scene : _sceneStack)
        scene->release();
    _sceneStack.clear();
    if (_nextScene)
        _nextScene->release();
    AutoreleasePool::current().drain();
    _eventDispatcher->release();
    _actionManager->release();
    _scheduler->release();
    if (_textureCache)
        _textureCache->release();
    delete _renderer;
}

Size Director::getVisibleSize() const { return kDefaultDesignSize; }
Vec2 Director::getVisibleOrigin() const { return {}; }
Size Director::getWinSize() const { return kDefaultDesignSize; }

void Director::runWithScene(Scene* scene)
{
    if (!scene || _runningScene)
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
    if (_nextScene)
        _nextScene->release();
    _nextScene = scene;
    _nextScene->retain();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    _sendCleanupToScene = true;
    scene->retain();
    _sceneStack.back()->release();
    _sceneStack.back() = scene;
    if (_nextScene)
        _nextScene->release();
    _nextScene = scene;
    _nextScene->retain();
}

void Director::popScene()
{
    if (_sceneStack.size() <= 1) {
        end();
        return;
    }
    _sceneStack.back()->release();
    _sceneStack.pop_back();
    _sendCleanupToScene = true;
    if (_nextScene)
        _nextScene->release();
    _nextScene = _sceneStack.back();
    _nextScene->retain();
}

void Director::pause() { _paused = true; }
void Director::resume() { _paused = false; }

void Director::setNextScene()
{
    Scene* outgoing = _runningScene;
    if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (_sendCleanupToScene)
            outgoing->cleanup();
        outgoing->release();
    }
    _runningScene = _nextScene;  // keeps the reference _nextScene held
    _nextScene = nullptr;
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt)
{
    if (!_paused) {
        _scheduler->update(dt);
        _actionManager->update(dt);
    }
    if (_nextScene)
        setNextScene();
    drawScene();
    ++_totalFrames;
    AutoreleasePool::current().drain();
}

void Director::drawScene()
{
    // Drawing into the view's screen target comes with the view.
}

RenderTarget* Director::getScreenTarget() const { return nullptr; }

TextureCache* Director::getTextureCache() const
{
    if (!_textureCache) {
        _textureCache = TextureCache::create();
        _textureCache->retain();
    }
    return _textureCache;
}

float Director::getContentScaleFactor() const { return 1.0f; }

void Director::setView(View* view) { _view = view; }

}  // namespace stage
