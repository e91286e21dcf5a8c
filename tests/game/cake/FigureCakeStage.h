#pragma once
// The figure-cake scene headless with its real layout, on a 640 x 960 frame (one pixel a point,
// the stand on whole pixels), a fresh store and writable folder, a scripted platform and
// recorded sound; helpers that choose tabs and icons as a finger would.

#include "ChooseLayer.h"
#include "PersonCakeDecLayer.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"
#include "support/SceneLayers.h"
#include "support/TestFiles.h"

#include "GameLogic.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "list/EventSprite.h"
#include "list/MyScollView.h"

#include "audio/RecordingAudioBackend.h"
#include "core/Random.h"
#include "io/FileUtils.h"
#include "io/UserDefault.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class FigureCakeStage : public testing::Test {
protected:
    static constexpr int kFlightFrames = 36;       // 0.6 s
    static constexpr int kEntranceFrames = 80;     // the tray lands after 1.25 s
    static constexpr int kBarOpenFrames = 24 + 36;  // "show_icon", then the icons slide back
    inline static const std::string kSelectSound = "sound/general/select.mp3";
    inline static const std::string kDoneSound = "sound/done.mp3";

    FigureCakeStage()
    {
        stage::UserDefault::getInstance().setStorePath(folder.path() + "store.json");
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
        stage::FileUtils::getInstance().setWritablePath(writable());
        *SingleInstance<GameLogic>::getInstance() = GameLogic();
        stage::srand(11);
        // Another track was on before, so that this scene's own is heard starting.
        SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(ChooseLayer::kMusic);
        stage.run(PersonCakeDecLayer::createScene());
        stage.step();
        layer = childOf<PersonCakeDecLayer>(stage.currentScene());
    }
    ~FigureCakeStage() override
    {
        stage::FileUtils::getInstance().setWritablePath(previousWritable);
        stage::FileUtils::getInstance().setSearchPaths({});
        stage::FileUtils::getInstance().setAssetRoot(previousRoot);
        stage::UserDefault::getInstance().setStorePath(folder.path() + "elsewhere.json");
    }

    static stage::testkit::StageOptions pointPerPixel()
    {
        stage::testkit::StageOptions options;
        options.frame = {640, 960};
        return options;
    }

    std::string writable() const { return folder.path() + "data/"; }
    stage::Node* node(const std::string& name) const { return layer->findNodeByName(name); }
    stage::Node* stand() const { return node("eatContainer"); }
    std::vector<stage::Node*> standChildren(const std::string& name) const
    {
        std::vector<stage::Node*> found;
        for (stage::Node* child : stand()->getChildren())
            if (child->getName() == name)
                found.push_back(child);
        return found;
    }
    // The figure: the stand's sprite showing a figure picture.
    stage::Sprite* figure() const
    {
        for (stage::Node* child : stand()->getChildren())
            if (auto* sprite = dynamic_cast<stage::Sprite*>(child))
                if (sprite->getResourceName().rfind(PersonCakeDecLayer::kFigureFolder, 0) == 0)
                    return sprite;
        return nullptr;
    }
    static std::string resourceOf(stage::Node* node)
    {
        auto* sprite = dynamic_cast<stage::Sprite*>(node);
        return sprite ? sprite->getResourceName() : "";
    }
    Nimbo::MyScollView* iconList() const
    {
        for (stage::Node* child : node("icon_bg")->getChildren())
            if (auto* list = dynamic_cast<Nimbo::MyScollView*>(child))
                return list;
        return nullptr;
    }
    stage::Vec2 worldOf(stage::Node* node) const { return node->convertToWorldSpaceAR({0, 0}); }
    stage::Vec2 standPoint(stage::Node* node) const { return stand()->convertToNodeSpace(worldOf(node)); }

    // How often the effect has been started so far.
    int timesPlayed(const std::string& path) const
    {
        const auto& records = audio.backend().records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const stage::AudioRecord& record) {
            return record.kind == stage::AudioCall::PlayEffect && record.path == path;
        }));
    }

    // Taps the tab and waits until its icons are in.
    void openTab(const std::string& category)
    {
        stage.tap(category);
        stage.step(kBarOpenFrames + 2);
        openCategory = category;
    }
    // Brings cell k of the list into view and taps it; `beforeLift` runs while the finger is down.
    void tapIcon(size_t k, const std::function<void()>& beforeLift = nullptr)
    {
        Nimbo::MyScollView* list = iconList();
        Nimbo::EventSprite* cell = list->getItems().at(k).get();
        const float view = list->getContentSize().width;
        const float content = list->getInnerContainerSize().width;
        const float x = std::clamp(view / 2 - cell->getPositionX(), std::min(0.0f, view - content), 0.0f);
        list->setInnerContainerPosition({x, list->getInnerContainerPosition().y});
        const stage::Size size = cell->getContentSize();
        const stage::Vec2 point = cell->convertToWorldSpace({size.width / 2, size.height / 2});
        stage.touchDown(0, point);
        stage.step(2);
        if (beforeLift)
            beforeLift();
        stage.touchUp(0, point);
    }
    // Opens the tab if it is not open, taps icon k and lets its flight land.
    void choose(const std::string& category, size_t k)
    {
        if (openCategory != category)
            openTab(category);
        tapIcon(k);
        stage.step(kFlightFrames + 1);
    }
    // One finger along the points, a frame after each.
    void stroke(const std::vector<stage::Vec2>& points)
    {
        stage.touchDown(0, points.front());
        stage.step();
        for (size_t i = 1; i < points.size(); ++i) {
            stage.touchMove(0, points[i]);
            stage.step();
        }
        stage.touchUp(0, points.back());
        stage.step();
    }

    TempFolder folder;
    std::string previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    std::string previousWritable = stage::FileUtils::getInstance().getWritablePath();
    FakePlatformServices services;
    RecordedAudio audio;
    stage::testkit::HeadlessStage stage{pointPerPixel()};
    PersonCakeDecLayer* layer = nullptr;
    std::string openCategory;
};
