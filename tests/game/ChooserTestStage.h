#pragma once
// The game between its scenes, headless on a phone-shaped frame with the built asset pack: a fresh
// store and progression, the start-over handlers the loading screen installs for "btn_home" and
// the back key, a scripted platform and recorded sound. For the chooser, transition screen and
// start-over tests.

#include "AdLoadingLayerBase.h"
#include "BaseStepLayer.h"
#include "ChooseLayer.h"
#include "GameLogic.h"
#include "SingleInstance.h"
#include "UIOpertaion.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"
#include "support/SceneLayers.h"
#include "support/TestFiles.h"

#include "audio/RecordingAudioBackend.h"
#include "core/Random.h"
#include "io/FileUtils.h"
#include "io/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class ChooserTestStage : public testing::Test {
public:
    // The six steps of the chooser's layout, in playing order.
    inline static const std::vector<std::string> kSteps{"ChooseCakeLayer", "ChooseFlowerLayer", "MakeInvitationLayer",
                                                        "DecorationRoon",  "DressUp",           "PoseLayer"};

protected:

    ChooserTestStage()
    {
        stage::UserDefault::getInstance().setStorePath(folder.path() + "store.json");
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
        *SingleInstance<GameLogic>::getInstance() = GameLogic();
        ChooseLayer::stepChangeCount = 0;
        stage::srand(7);
        // What the loading screen installs when it hands over to the home screen.
        BaseStepLayer::insertBtnClick("btn_home", UIOpertaion::clickHome);
        BaseStepLayer::keyBack = UIOpertaion::askStartOver;
    }

    ~ChooserTestStage() override
    {
        BaseStepLayer::clickBtns->erase("btn_home");
        BaseStepLayer::keyBack = nullptr;
        AdLoadingLayerBase::loadingDoneCallback = nullptr;
        AdLoadingLayerBase::s_adShowAction = nullptr;
        stage::FileUtils::getInstance().setSearchPaths({});
        stage::FileUtils::getInstance().setAssetRoot(previousRoot);
        stage::UserDefault::getInstance().setStorePath(folder.path() + "elsewhere.json");
    }

    static stage::testkit::StageOptions phone()
    {
        // A phone's shape at a third of its pixels: the same screen in points, drawn faster.
        stage::testkit::StageOptions options;
        options.frame = {360, 640};
        options.widenToFrame = true;
        return options;
    }

    static GameLogic& logic() { return *SingleInstance<GameLogic>::getInstance(); }

    // A scene holding `layer` comes on in the next frame, which is stepped.
    void show(stage::Layer* layer)
    {
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(layer);
        stage.run(scene);
        stage.step();
    }
    ChooseLayer* showChooser()
    {
        ChooseLayer* chooser = ChooseLayer::create();
        show(chooser);
        return chooser;
    }
    void advanceFrames(int frames) { stage.step(frames); }
    void advanceSeconds(double seconds) { stage.advance(seconds); }

    // The layer of type T in the scene on screen (the incoming one during a transition).
    template <class T>
    T* layerOnScreen() const
    {
        return childOf<T>(stage.currentScene());
    }

    // How often the effect has been started so far.
    int timesPlayed(const std::string& path) const
    {
        const auto& records = audio.backend().records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const stage::AudioRecord& record) {
            return record.kind == stage::AudioCall::PlayEffect && record.path == path;
        }));
    }

    TempFolder folder;
    std::string previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    FakePlatformServices services;
    RecordedAudio audio;
    stage::testkit::HeadlessStage stage{phone()};
};
