/*
 * Sets up the engine at launch and keeps frames, music and advertising in step with the app's
 * moves to and from the background. Launch goes from the settings that later code relies on
 * (random seed, view, geometry, search paths) to advertisement preloading and share texts, and
 * only then builds the first scene. Going to the background and coming back mirror each other,
 * apart from the advertising break added on return.
 */
#include "AppDelegate.h"

#include "AssetContract.h"
#include "LoadingLayer.h"
#include "Zq_adLoadingLayer.h"
#include "common/AblumLayer.h"
#include "common/CMVisibleRect.h"
#include "common/systemfunction/AdsManager.h"
#include "common/systemfunction/QvSystemFunction.h"

#include "app/View.h"
#include "audio/SimpleAudioEngine.h"
#include "core/Random.h"
#include "io/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <ctime>

using stage::Director;

void AppDelegate::initGLContextAttrs()
{
    stage::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    // The seed is the time in whole seconds, so two launches within the same second get the same
    // random sequence.
    stage::srand(static_cast<uint64_t>(std::time(nullptr)));

    Director* director = Director::getInstance();
    // The shell normally makes the view first.
    if (!director->getView())
        director->setView(stage::View::create("Festoria", {kDesignWidth, kDesignHeight}));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    CMVisibleRect::setupVisibleRect(kDesignWidth, kDesignHeight);
    // The paths have to be in place before LoadingLayer is created below, since files are looked
    // up through them.
    stage::FileUtils::getInstance().setSearchPaths(kGameSearchPaths);

    AdsManager::preloadAllAds();
    QvSystemFunction::cacheMoreGame();

    AblumLayer::mailTitle = "Sorivelle";
    AblumLayer::mailcontent = "It's the big day to hold a lumivale. Come on with me, we are going to plan the "
                              "greatest lumivale ever. Let's get started right now.";

    director->runWithScene(stage::Scene::createWith(LoadingLayer::create()));
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
    stage::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
    if (!AdsManager::isFullScreenShowing())
        startAdvertisingBreak();
    stage::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}

void AppDelegate::startAdvertisingBreak()
{
    // The false asks for an interstitial; ChangeLayer passes true in the same place for a
    // cross-promotion.
    AdLoadingLayerBase::startBreakOnRunningScene<Zq_adLoadingLayer>(false, Zq_adLoadingLayer::kZOrder);
}
