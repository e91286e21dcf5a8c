#pragma once
// The cake step's layouts from the built pack on a headless stage, and the conventions of its
// pictures: every tier, base cake and figure picture keeps a 12-point margin round what it shows
// (so the face of a tier is its sprite's box less 12 all round), toppers keep 10.

#include "io/FileUtils.h"
#include "layout/LayoutReader.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <string>

namespace cakeart {

inline const std::string kPictures6 = "PNG/Lumivale_CAKE/CAKE PNG/6/";
inline const std::string kPictures7 = "PNG/Lumivale_CAKE/CAKE PNG/7/";
constexpr float kPictureMargin = 12;
constexpr float kTopperMargin = 10;
constexpr int kTiers = 5;
constexpr int kDesigns = 28;

// A rectangle by its edges, in a parent's space.
struct Box {
    float left, bottom, right, top;
    bool contains(stage::Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    float width() const { return right - left; }
};

inline Box boxOf(const stage::Node* node, float inset = 0)
{
    const stage::Rect r = node->getBoundingBox();
    return {r.origin.x + inset, r.origin.y + inset, r.origin.x + r.size.width - inset, r.origin.y + r.size.height - inset};
}

// What a tier, base cake or figure shows: its sprite's box less the picture margin.
inline Box faceOf(const stage::Node* node)
{
    return boxOf(node, kPictureMargin);
}

inline stage::Size pictureSize(const std::string& path)
{
    stage::Sprite* sprite = stage::Sprite::create(path);
    return sprite ? sprite->getContentSize() : stage::Size{0, 0};
}

class CakeStage : public testing::Test {
protected:
    explicit CakeStage(stage::Size frame = {640, 960}) : stage(options(frame))
    {
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
        scene = stage::Scene::create();
        stage.run(scene);
        stage.step();
    }
    ~CakeStage() override
    {
        stage::FileUtils::getInstance().setSearchPaths({});
        stage::FileUtils::getInstance().setAssetRoot(previousRoot);
    }

    // The layout as a scene shows it: the root set to the visible size and laid out again, "bg"
    // scaled to cover the screen as the step base does.
    stage::Node* show(const std::string& layout)
    {
        stage::Node* root = stage::LayoutReader::createNode(layout);
        if (!root)
            return nullptr;
        const stage::Size visible = stage::Director::getInstance()->getVisibleSize();
        root->setContentSize(visible);
        stage::LayoutReader::relayout(root);
        if (stage::Node* bg = root->getChildByName("bg")) {
            const stage::Size size = bg->getContentSize();
            if (size.height < visible.height)
                bg->setScale(visible.height / size.height);
            if (size.width < visible.width)
                bg->setScale(visible.width / size.width);
        }
        scene->addChild(root);
        return root;
    }

    static stage::testkit::StageOptions options(stage::Size frame)
    {
        stage::testkit::StageOptions options;
        options.frame = frame;
        options.widenToFrame = true;
        return options;
    }

    std::string previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    stage::testkit::HeadlessStage stage;
    stage::Scene* scene = nullptr;
};

}  // namespace cakeart
