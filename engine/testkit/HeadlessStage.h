#pragma once
// A stage for tests and the headless runner: a fresh director with a view of a chosen frame, on
// the exact frame clock (1/60 s a frame), with fingers, the back key and pixel read-back.
// Destroying it tears the director and the caches down, so one test does not leak into the next.
// A lookup that finds nothing (no visible node of a name) throws std::runtime_error.

#include "app/Application.h"
#include "app/View.h"
#include "core/Color.h"
#include "core/Math.h"
#include "core/RefPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stage {
class Director;
class Node;
class Scene;
}  // namespace stage

namespace stage::testkit {

struct StageOptions {
    Size frame{1080, 1920};  // pixels
    Size design{640, 960};
    ResolutionPolicy policy = ResolutionPolicy::NO_BORDER;
    // Widen (or heighten) the design to the frame's aspect ratio as the game does, so nothing is
    // cropped and the design area is at least `design` both ways.
    bool widenToFrame = false;
};

// The design size of the frame's aspect ratio that contains `design` and touches it on one side.
Size widenedToFrame(Size frame, Size design);

class HeadlessStage {
public:
    static constexpr float kFrameTime = 1.0f / 60;

    explicit HeadlessStage(const StageOptions& options = {});
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    Director& director() const;
    View& view() const { return *_view; }
    FrameLoop& frameLoop() { return _frameLoop; }

    // Runs the application's launch hooks with this stage's view (its own design resolution,
    // if it sets one, replaces the stage's).
    bool launch(Application& application);
    // The first scene, or a replacement of the running one; it comes on in the next frame.
    void run(Scene* scene);
    // Whole frames of exactly 1/60 s. Returns false once the director is ending.
    bool step(int frames = 1);
    // round(seconds × 60) frames.
    bool advance(double seconds);
    uint64_t frameCount() const;

    // The running scene, or the incoming scene while a transition runs.
    Scene* currentScene() const;
    // The first node of that name, depth first, visible with all its ancestors; throws if none.
    Node* findVisibleNode(const std::string& name) const;
    // The centre of the node's bounding box in world space, or the point at fractions fx, fy of
    // its content size.
    Vec2 centerOf(const std::string& name) const;
    Vec2 pointOf(const std::string& name, float fx, float fy) const;

    // Fingers at design points, delivered at once (as at the start of the next frame).
    void touchDown(int id, Vec2 point);
    void touchMove(int id, Vec2 point);
    void touchUp(int id, Vec2 point);
    void touchCancel(int id, Vec2 point);
    // The same on the centre of a node found by name.
    void touchDown(int id, const std::string& name) { touchDown(id, centerOf(name)); }
    void touchMove(int id, const std::string& name) { touchMove(id, centerOf(name)); }
    void touchUp(int id, const std::string& name) { touchUp(id, centerOf(name)); }
    // Finger 0 down, `holdFrames` frames, up at the same place.
    void tap(Vec2 point, int holdFrames = 3);
    void tap(const std::string& name, int holdFrames = 3) { tap(centerOf(name), holdFrames); }
    // The back key released, as the keyboard listener hears it.
    void pressBack();

    // The last frame drawn, straight RGBA8, rows top-down; one pixel of it by frame pixel or by
    // design point.
    std::vector<uint8_t> readPixels() const;
    Color4B pixel(int x, int y) const;
    Color4B pixelAt(Vec2 designPoint) const;
    bool saveScreenshot(const std::string& path) const;

private:
    RefPtr<View> _view;
    FrameLoop _frameLoop;
};

}  // namespace stage::testkit
