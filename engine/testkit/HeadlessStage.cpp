/*
 * Drives a director from test code: frames are stepped by hand at a fixed time, touches and the
 * back key go straight to the input objects, and pixels are read back from the director's screen
 * target. The director is shared by the whole process, so creating or destroying a stage tears it
 * down, and two stages cannot be used side by side. Pixel reads throw until a frame has been
 * drawn.
 */
#include "testkit/HeadlessStage.h"

#include "core/Ref.h"
#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"
#include "input/TouchInput.h"
#include "io/Image.h"
#include "render/PixelMath.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TransitionScene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stage::testkit {

namespace {

// Everything process-wide that a test can fill: the director (scenes, scheduler, actions,
// listeners, texture cache) and the sprite frames. Objects waiting in the pool go first, while
// the director they reach when destroyed still exists.
void tearDownEngine()
{
    AutoreleasePool::current().drain();
    Director::destroyInstance();
    SpriteFrameCache::destroyInstance();
}

const RenderTarget& screenOf(const Director& director)
{
    const RenderTarget* screen = director.getScreenTarget();
    if (!screen)
        throw std::runtime_error("no frame has been drawn yet");
    return *screen;
}

}  // namespace

Size widenedToFrame(Size frame, Size design)
{
    // The smaller ratio makes the design touch the frame on one side and grow on the other. A
    // 1080x1920 frame with a 640x960 design gives min(1.6875, 2) = 1.6875, so the result is 640 by
    // about 1137.8.
    const float fit = std::min(frame.width / design.width, frame.height / design.height);
    return frame / fit;
}

HeadlessStage::HeadlessStage(const StageOptions& options)
{
    // Clears whatever earlier code left in the shared director before this stage's view is
    // attached to a new one.
    tearDownEngine();
    _view = View::create("headless", options.frame);
    const Size design = options.widenToFrame ? widenedToFrame(options.frame, options.design) : options.design;
    _view->setDesignResolutionSize(design.width, design.height, options.policy);
    Director::getInstance()->setView(_view);
}

HeadlessStage::~HeadlessStage()
{
    // The view is released only after the director that was given it is gone.
    tearDownEngine();
    _view = nullptr;
}

Director& HeadlessStage::director() const { return *Director::getInstance(); }

bool HeadlessStage::launch(Application& application)
{
    return startApplication(application, [this] { return _view.get(); });
}

void HeadlessStage::run(Scene* scene)
{
    // An empty stack has nothing to replace, so the first scene takes a different call.
    if (director().getSceneStackSize() == 0)
        director().runWithScene(scene);
    else
        director().replaceScene(scene);
}

bool HeadlessStage::step(int frames)
{
    // Stops at the first frame that reports the end; a count of zero or less runs nothing and
    // returns true.
    for (int i = 0; i < frames; ++i)
        if (!_frameLoop.runFrame(kFrameTime))
            return false;
    return true;
}

// Rounds to the nearest frame: 0.01 s is 0.6 and runs one frame, while 0.008 s is 0.48 and runs
// none.
bool HeadlessStage::advance(double seconds) { return step(static_cast<int>(std::lround(seconds * 60))); }

uint64_t HeadlessStage::frameCount() const { return director().getTotalFrames(); }

// --- finding nodes -------------------------------------------------------------------------------

Scene* HeadlessStage::currentScene() const
{
    Scene* running = director().getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(running))
        return transition->getInScene();
    return running;
}

Node* HeadlessStage::findVisibleNode(const std::string& name) const
{
    Node* found = nullptr;
    if (Scene* scene = currentScene()) {
        scene->enumerateNodes([&](Node* node) {
            // A hidden match is passed over, so a visible node of the same name further on can
            // still be found.
            if (node->getName() != name || !node->isVisibleInHierarchy())
                return false;
            found = node;
            return true;
        });
    }
    if (!found)
        throw std::runtime_error("no visible node named \"" + name + "\" in the running scene");
    return found;
}

Vec2 HeadlessStage::pointOf(const std::string& name, float fx, float fy) const
{
    const Node* node = findVisibleNode(name);
    const Size size = node->getContentSize();
    // Fractions are of the node's own untransformed size and are not clamped: on a 200x100 node,
    // 0.25 and 0.5 give the local point (50, 50), and values outside 0..1 give points outside the
    // node.
    return node->convertToWorldSpace({size.width * fx, size.height * fy});
}

// A transformed rectangle is symmetric about its transformed centre, and so is its bounding box.
Vec2 HeadlessStage::centerOf(const std::string& name) const { return pointOf(name, 0.5f, 0.5f); }

// --- input ---------------------------------------------------------------------------------------

void HeadlessStage::touchDown(int id, Vec2 point) { _view->getTouchInput().begin(id, point); }
void HeadlessStage::touchMove(int id, Vec2 point) { _view->getTouchInput().move(id, point); }
void HeadlessStage::touchUp(int id, Vec2 point) { _view->getTouchInput().end(id, point); }
void HeadlessStage::touchCancel(int id, Vec2 point) { _view->getTouchInput().cancel(id, point); }

void HeadlessStage::tap(Vec2 point, int holdFrames)
{
    touchDown(0, point);
    // The result is ignored, so the finger is lifted even if the director ends during the hold.
    step(holdFrames);
    touchUp(0, point);
}

void HeadlessStage::pressBack()
{
    EventKeyboard released(EventKeyboard::KeyCode::KEY_BACK, false);
    director().getEventDispatcher()->dispatchEvent(&released);
}

// --- pixels --------------------------------------------------------------------------------------

std::vector<uint8_t> HeadlessStage::readPixels() const { return screenOf(director()).readPixelsUpright(); }

Color4B HeadlessStage::pixel(int x, int y) const
{
    const RenderTarget& screen = screenOf(director());
    const Surface& surface = *screen.surface();
    if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height())
        throw std::runtime_error("pixel outside the frame");
    // Callers count y from the top. In a bottom-up target 1920 rows high, y = 0 is stored in row
    // 1919.
    const int row = screen.isBottomUp() ? surface.height() - 1 - y : y;
    uint8_t rgba[4];
    pixel::unpremultiply(surface.row(row)[x], rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

Color4B HeadlessStage::pixelAt(Vec2 designPoint) const
{
    const Vec2 p = _view->designToPixels(designPoint);
    // Floor, not a plain cast, which would round -0.5 up to 0 and read an edge pixel; -1 fails the
    // bounds check in pixel().
    return pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Returns false when the PNG cannot be saved, but throws when no frame has been drawn.
bool HeadlessStage::saveScreenshot(const std::string& path) const
{
    const RenderTarget& screen = screenOf(director());
    const Image image(screen.surface()->width(), screen.surface()->height(), screen.readPixelsUpright());
    return image.savePng(path);
}

}  // namespace stage::testkit
