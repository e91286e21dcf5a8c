#pragma once
// The tiered-cake scene on the frame clock with its real layout, as the cake chooser opens it:
// a fresh store and writable folder, a scripted platform and recorded sound, a phone-shaped
// frame, and fingers on its tier pieces, tabs and icon cells.

#include "../ChooserTestStage.h"
#include "CakeDecLayer.h"

#include "list/EventSprite.h"
#include "list/MyScollView.h"

#include "input/EventDispatcher.h"
#include "io/FileUtils.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"

#include <algorithm>
#include <string>
#include <vector>

class CakeDecStage : public ChooserTestStage {
protected:
    static constexpr int kStandFlightFrames = 75;  // 1.25 s
    static constexpr int kFlightFrames = 36;       // an item's jump, 0.6 s
    // The bar slides in, then the icons follow and pulse.
    static constexpr double kBarOpenSeconds = 0.4 + 0.6 + 0.6;

    CakeDecStage()
    {
        previousWritable = stage::FileUtils::getInstance().getWritablePath();
        stage::FileUtils::getInstance().setWritablePath(folder.path());
    }
    ~CakeDecStage() override { stage::FileUtils::getInstance().setWritablePath(previousWritable); }

    // The scene comes on (frame 0 of its entrance is stepped).
    CakeDecLayer* showScene()
    {
        stage.run(CakeDecLayer::createScene());
        stage.step();
        scene = layerOnScreen<CakeDecLayer>();
        return scene;
    }
    // The scene, its stand landed.
    CakeDecLayer* showLandedScene()
    {
        showScene();
        advanceFrames(kStandFlightFrames);
        return scene;
    }

    stage::Node* node(const std::string& name) const { return scene->findNodeByName(name); }
    stage::Node* stand() const { return node("eatContainer"); }
    stage::Node* finger() const { return node("finger"); }
    static std::string piece(int tier) { return "cake" + std::to_string(tier); }
    static std::string slot(int tier) { return piece(tier) + "_1"; }
    bool inputOn() const { return stage.director().getEventDispatcher()->isEnabled(); }
    // The file the sprite's picture came from, as the game names it; "" for none.
    std::string pictureOf(const std::string& name) const { return pictureOf(node(name)); }
    static std::string pictureOf(const stage::Node* node)
    {
        auto* sprite = dynamic_cast<const stage::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getFilePath() : "";
    }
    // Whether the picture of the node came from the asset `path`.
    static bool shows(const stage::Node* node, const std::string& path)
    {
        return pictureOf(node) == stage::FileUtils::getInstance().fullPathForFilename(path);
    }

    Nimbo::MyScollView* iconList() const
    {
        for (stage::Node* child : node("icon_bg")->getChildren())
            if (auto* list = dynamic_cast<Nimbo::MyScollView*>(child))
                return list;
        return nullptr;
    }
    // Taps the cell of list index k once the bar is open, scrolling it into view first.
    void tapIcon(size_t k)
    {
        Nimbo::MyScollView* list = iconList();
        ASSERT_NE(list, nullptr);
        ASSERT_LT(k, list->getItems().size());
        Nimbo::EventSprite* cell = list->getItems()[k];
        const float view = list->getContentSize().width;
        const float content = list->getInnerContainerSize().width;
        const float x = std::min(0.0f, std::max(view - content, view / 2 - cell->getPositionX()));
        list->setInnerContainerPosition({x, list->getInnerContainerPosition().y});
        const stage::Size size = cell->getContentSize();
        stage.tap(cell->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    // Taps icon k and lets its picture land.
    void chooseIcon(size_t k)
    {
        tapIcon(k);
        advanceFrames(kFlightFrames + 1);
    }
    void tapTab(const std::string& category)
    {
        stage.tap(category);
        advanceSeconds(kBarOpenSeconds);
    }
    // Taps the prompted piece and gives its tier design k (opening the bar for the first tier).
    void buildTier(int tier, size_t k)
    {
        stage.tap(piece(tier));
        if (tier == 0)
            advanceSeconds(kBarOpenSeconds);
        chooseIcon(k);
    }
    // All five tiers with design k, then the decoration tabs in.
    void buildAllTiers(size_t k = 1)
    {
        for (int tier = 0; tier < CakeDecLayer::kTierCount; ++tier)
            buildTier(tier, k);
        advanceSeconds(1);
    }
    // A point of the stand's space in the world.
    stage::Vec2 onStandAt(stage::Vec2 point) const { return stand()->convertToWorldSpace(point); }
    // A finger stroke through stand points, one move per 10 points of the way.
    void stroke(const std::vector<stage::Vec2>& standPoints)
    {
        stage.touchDown(1, onStandAt(standPoints.front()));
        advanceFrames(1);
        for (size_t i = 1; i < standPoints.size(); ++i) {
            const stage::Vec2 from = standPoints[i - 1], to = standPoints[i];
            const int moves = std::max(1, static_cast<int>(from.distance(to) / 10));
            for (int m = 1; m <= moves; ++m) {
                stage.touchMove(1, onStandAt(from + (to - from) * (static_cast<float>(m) / moves)));
                advanceFrames(1);
            }
        }
        stage.touchUp(1, onStandAt(standPoints.back()));
        advanceFrames(1);
    }
    // The children of the stand of that name.
    std::vector<stage::Node*> onStand(const std::string& name) const
    {
        std::vector<stage::Node*> found;
        for (stage::Node* child : stand()->getChildren())
            if (child->getName() == name)
                found.push_back(child);
        return found;
    }

    CakeDecLayer* scene = nullptr;
    std::string previousWritable;
};
