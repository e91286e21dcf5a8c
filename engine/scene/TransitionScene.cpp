/*
 * Plays a timed change between two scenes while standing in as the running scene. Entering turns
 * event delivery off and brings the incoming scene on; updates then add up time until the duration
 * is reached, when the director is asked to put the incoming scene in this one's place. Leaving
 * closes the outgoing scene and turns delivery back on, with the finished flag telling a completed
 * change from an interrupted one.
 */
#include "scene/TransitionScene.h"

#include "app/View.h"
#include "input/EventDispatcher.h"
#include "input/TouchInput.h"
#include "scene/Director.h"
#include "time/FrameTime.h"

#include <algorithm>

namespace stage {

bool TransitionScene::initWithDuration(float duration, Scene* inScene)
{
    if (!inScene || !Scene::init())
        return false;
    _duration = std::max(duration, 0.0f);
    _inScene = inScene;
    return true;
}

float TransitionScene::getProgress() const
{
    if (_finished)
        return 1.0f;
    // With no duration there is no ratio to take, so progress stays 0 until finish() sets the
    // flag.
    return _duration > 0 ? std::min(progressAt(_elapsed, _duration), 1.0f) : 0.0f;
}

void TransitionScene::takeOver(Scene* outScene, bool cleanupOutScene)
{
    _outScene = outScene;
    _cleanupOutScene = cleanupOutScene;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    // Fingers down now are cancelled while they can still be heard; new ones wait for the end.
    if (View* view = Director::getInstance()->getView())
        view->getTouchInput().cancelAll();
    getEventDispatcher()->setEnabled(false);
    if (_outScene)
        _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    _elapsed += dt;
    if (hasReached(_elapsed, _duration))
        finish();
}

void TransitionScene::finish()
{
    unscheduleUpdate();
    // Set before the replacement, so that onExit() leaves the incoming scene running.
    _finished = true;
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit()
{
    Scene::onExit();
    if (_outScene) {
        _outScene->onExit();
        if (_cleanupOutScene)
            _outScene->cleanup();
        _outScene = nullptr;
    }
    // Replaced before it ended: the incoming scene never comes on.
    if (!_finished) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
        _inScene->cleanup();
    }
    getEventDispatcher()->setEnabled(true);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform)
{
    if (isVisible())
        drawTransition(renderer, parentTransform, getProgress());
}

}  // namespace stage
