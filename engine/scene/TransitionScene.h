#pragma once
// A scene that shows the change from the outgoing scene to the incoming one over a duration.
// It is the running scene while it lasts. The director hands it the outgoing scene; the hooks run
// as in a plain change, spread over time: outgoing onExitTransitionDidStart and incoming onEnter
// at the start, outgoing onExit (and cleanup) at the end, then the incoming scene replaces the
// transition and gets onEnterTransitionDidFinish. Touch delivery is off meanwhile.

#include "scene/Scene.h"

namespace stage {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // Time elapsed over the duration: 0 in the frame of the change, 1 at the end.
    float getProgress() const;
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    bool initWithDuration(float duration, Scene* inScene);
    // Draws one frame of the change into the renderer's current target; `parentTransform` is
    // the one a scene is visited with there. The out scene may be null (a first scene).
    virtual void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, float progress) = 0;

private:
    friend class Director;
    void takeOver(Scene* outScene, bool cleanupOutScene);
    void finish();

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0;
    double _elapsed = 0;
    bool _cleanupOutScene = true;
    bool _finished = false;
};

}  // namespace stage
