#include "showcase/ShowcaseApp.h"

#include "app/View.h"
#include "scene/Director.h"
#include "showcase/ShowcaseScene.h"
#include "testkit/HeadlessStage.h"

namespace festoria::showcase {

bool ShowcaseApp::applicationDidFinishLaunching()
{
    stage::Director* director = stage::Director::getInstance();
    stage::View* view = director->getView();
    // Widened to the frame's shape, so NO_BORDER crops nothing and the scene lays itself out
    // on the whole visible area.
    const stage::Size design = stage::testkit::widenedToFrame(view->getFrameSize(), {kDesignWidth, kDesignHeight});
    view->setDesignResolutionSize(design.width, design.height, stage::ResolutionPolicy::NO_BORDER);
    // Two fingers pinch the star.
    view->setMultipleTouchEnabled(true);
    ShowcaseScene* scene = ShowcaseScene::create();
    if (!scene)
        return false;
    director->runWithScene(scene);
    return true;
}

void ShowcaseApp::applicationDidEnterBackground() { stage::Director::getInstance()->stopAnimation(); }

void ShowcaseApp::applicationWillEnterForeground() { stage::Director::getInstance()->startAnimation(); }

}  // namespace festoria::showcase
