#pragma once
// Scenes for director tests: they log their life-cycle hooks and can fill the screen with a colour.

#include "core/Color.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

#include <string>
#include <vector>

namespace stage::test {

using HookLog = std::vector<std::string>;

// Logs "<name>.<hook>" for every life-cycle hook, and draws its content size in a solid colour.
class RecordingScene : public Scene {
public:
    static RecordingScene* create(std::string name, HookLog* log, Color4B fill = Color4B::TRANSPARENT)
    {
        auto* scene = makeAutoreleased<RecordingScene>();
        scene->_name = std::move(name);
        scene->_log = log;
        scene->_fill = fill;
        return scene;
    }

    void onEnter() override { Scene::onEnter(); record("onEnter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); record("onEnterTransitionDidFinish"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); record("onExitTransitionDidStart"); }
    void onExit() override { Scene::onExit(); record("onExit"); }
    void cleanup() override { Scene::cleanup(); record("cleanup"); }

    void draw(Renderer& renderer, const AffineTransform& transform) override
    {
        if (_fill.a)
            renderer.drawSolid(getContentSize(), transform, _fill);
    }

private:
    void record(const char* hook)
    {
        if (_log)
            _log->push_back(getName() + "." + hook);
    }
    HookLog* _log = nullptr;
    Color4B _fill = Color4B::TRANSPARENT;
};

}  // namespace stage::test
