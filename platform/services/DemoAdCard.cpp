/*
 * Builds a full-screen card from a panel, a painted heart and two labels, and takes it down at
 * most once. Creation sets up the children and the touch listener, and entering a scene starts the
 * timer. A tap, the timer and dismiss() all lead to close(), where _isClosed lets only the first
 * one through.
 */
#include "services/DemoAdCard.h"

#include "core/RefPtr.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "io/FileUtils.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"
#include "render/Renderer.h"
#include "showcase/Painter.h"

#include <cmath>

namespace festoria::services {

namespace {

using stage::Color4B;
using stage::Vec2;

constexpr Color4B kBackdrop{255, 226, 236, 255};  // soft pink
constexpr Color4B kPanel{255, 250, 240, 255};     // cream
constexpr Color4B kHeart{255, 138, 170, 255};
constexpr Color4B kInk{150, 84, 120, 255};
constexpr stage::Size kPanelSize{460, 420};
constexpr float kHeartWidth = 150;
constexpr const char* kTimerKey = "demo-ad-time";
// The pack's rounded face, or the system one when the pack is not there (tests).
constexpr const char* kPackFont = "fonts/Andika-Bold.ttf";

std::string cardFont()
{
    const std::string packed = stage::FileUtils::getInstance().fullPathForFilename(kPackFont);
    return packed.empty() ? FESTORIA_DEFAULT_FONT : packed;
}

// A heart `width` points wide, painted at `scale` pixels per point.
stage::Sprite* heartSprite(float width, float scale)
{
    namespace draw = festoria::showcase;
    // The surface is a square of whole pixels: 150 points at scale 2 give 300 by 300. Rounding up
    // leaves room for a fractional size.
    const float side = std::ceil(width * scale);
    stage::Surface* surface = stage::Surface::create(int(side), int(side));
    if (!surface)
        return nullptr;
    // Shapes are fractions of side, so the heart keeps its form at any scale. At side 300 the
    // lobes have radius 75 around x 90 and 210, so they overlap, and the tip lies at y 276.
    const float r = side * 0.25f;
    const Vec2 left{side * 0.3f, side * 0.34f}, right{side * 0.7f, side * 0.34f};
    const draw::Shape lobes = draw::uniteSmoothly(draw::circle(left, r), draw::circle(right, r), r * 0.4f);
    const draw::Shape point = draw::polygon({{side * 0.08f, side * 0.42f}, {side * 0.92f, side * 0.42f}, {side * 0.5f, side * 0.92f}});
    draw::Painter(*surface).fillOutlined(draw::uniteSmoothly(lobes, point, r * 0.5f), kHeart,
                                         draw::darker(kHeart, 0.25f), std::max(2.0f, 4 * scale));
    return stage::Sprite::createWithTexture(stage::Texture2D::createWithSurface(surface, scale));
}

}  // namespace

DemoAdCard* DemoAdCard::create(std::function<void()> closed)
{
    auto* card = new DemoAdCard();
    if (!card->initWithCloseCallback(std::move(closed))) {
        // The autorelease pool does not hold the card yet, so a failed one is released here by
        // hand.
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool DemoAdCard::initWithCloseCallback(std::function<void()> closed)
{
    if (!initWithColor(kBackdrop))
        return false;
    _closed = std::move(closed);
    setPosition(stage::Director::getInstance()->getVisibleOrigin());
    addPanel();
    addListener();
    return true;
}

void DemoAdCard::addPanel()
{
    const stage::Size size = getContentSize();
    const Vec2 centre{size.width / 2, size.height / 2};
    auto* panel = stage::LayerColor::create(kPanel, kPanelSize.width, kPanelSize.height);
    // Half the panel, 230 by 210, is taken off the centre to find its corner.
    panel->setPosition(centre.x - kPanelSize.width / 2, centre.y - kPanelSize.height / 2);
    addChild(panel);

    // A heart or label that cannot be made is left out; closing does not depend on them.
    if (stage::Sprite* heart = heartSprite(kHeartWidth, stage::Director::getInstance()->getContentScaleFactor())) {
        heart->setPosition(centre.x, centre.y + 80);
        addChild(heart);
    }
    const std::string font = cardFont();
    if (auto* title = stage::Label::createWithTTF("A little break!", font, 52)) {
        title->setTextColor(kInk);
        title->setPosition(centre.x, centre.y - 50);
        addChild(title);
    }
    if (auto* hint = stage::Label::createWithTTF("Tap to go on", font, 28)) {
        hint->setTextColor(kInk);
        hint->setOpacity(170);
        hint->setPosition(centre.x, centre.y - 130);
        addChild(hint);
    }
}

void DemoAdCard::addListener()
{
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, without which onTouchEnded would not be called for it.
    listener->onTouchBegan = [](stage::Touch*, stage::Event*) { return true; };
    listener->onTouchEnded = [this](stage::Touch*, stage::Event*) { close(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void DemoAdCard::onEnter()
{
    LayerColor::onEnter();
    scheduleOnce([this](float) { close(); }, kShowSeconds, kTimerKey);
}

void DemoAdCard::close()
{
    if (_isClosed)
        return;
    // Set before the removal and the callback, so a close() made from within either returns at
    // once.
    _isClosed = true;
    const stage::RefPtr<DemoAdCard> keepAlive(this);  // the parent may hold the last reference
    removeFromParent();
    // The callback may drop the owner's reference to the card; keepAlive holds the card, and the
    // function stored in it, until the call returns.
    if (_closed)
        _closed();
}

void DemoAdCard::dismiss()
{
    // Cleared first, because close() would otherwise call it.
    _closed = nullptr;
    close();
}

}  // namespace festoria::services
