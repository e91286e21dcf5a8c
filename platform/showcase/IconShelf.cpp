/*
 * Fills a horizontal scroll view with a fixed row of icons, placed at even steps along an inner
 * container whose width depends on the icon count and not on the shelf's own width.
 */
#include "showcase/IconShelf.h"

#include "scene/Sprite.h"
#include "scene/Texture2D.h"
#include "showcase/Pictures.h"
#include "ui/ScrollView.h"

#include <array>

namespace festoria::showcase {

using namespace stage;

namespace {

// At 92 points each, 14 icons make a row 1288 points long; the shelf has something to scroll while
// it is narrower than that.
constexpr int kIconCount = 14;
constexpr float kIconSpacing = 92;
// Brings both pictures under the shelf's 120 points: a balloon of 230 becomes about 97 tall, a
// star of 120 about 74.
constexpr float kBalloonIconScale = 0.42f, kStarIconScale = 0.62f;

}  // namespace

ui::ScrollView* createIconShelf(float width, float scale)
{
    ui::ScrollView* shelf = ui::ScrollView::create();
    shelf->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    shelf->setBounceEnabled(true);
    shelf->setAnchorPoint({0, 0});
    shelf->setContentSize({width, kIconShelfHeight});
    shelf->setInnerContainerSize({kIconCount * kIconSpacing, kIconShelfHeight});
    shelf->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    shelf->setBackGroundColor(Color3B{255, 250, 242});
    shelf->setBackGroundColorOpacity(110);

    // Painted once each, shared by the icons.
    const std::array<Texture2D*, 3> balloons{Texture2D::createWithSurface(paintBalloon(palette::kBalloonPink, scale), scale),
                                             Texture2D::createWithSurface(paintBalloon(palette::kBalloonMint, scale), scale),
                                             Texture2D::createWithSurface(paintBalloon(palette::kBalloonLilac, scale), scale)};
    Texture2D* star = Texture2D::createWithSurface(paintStar(scale), scale);
    for (int i = 0; i < kIconCount; ++i) {
        // Every group of three is balloon, star, balloon, and both its balloons share a colour:
        // icons 0 and 2 are pink, 3 and 5 mint, 6 and 8 lilac, then pink again from 9.
        const bool isStar = i % 3 == 1;
        Sprite* icon = Sprite::createWithTexture(isStar ? star : balloons[size_t(i / 3) % balloons.size()]);
        icon->setScale(isStar ? kStarIconScale : kBalloonIconScale);
        icon->setPosition({kIconSpacing * (i + 0.5f), kIconShelfHeight / 2});
        shelf->addChild(icon, 0, "shelfIcon");
    }
    return shelf;
}

}  // namespace festoria::showcase
