/*
 * Builds the card in two steps: create constructs it and init fills it with a colour, a centred
 * title and a touch listener. A failed init makes create return nullptr, so callers must check the
 * result.
 */
#include "services/ScriptedAdCard.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Label.h"

namespace festoria::services {

namespace {
constexpr stage::Color4B kBackdrop{214, 232, 255, 255};  // soft blue, unlike the game's screens
constexpr stage::Color4B kInk{70, 96, 150, 255};
constexpr const char* kFont = "fonts/Andika-Bold.ttf";
}  // namespace

ScriptedAdCard* ScriptedAdCard::create()
{
    auto* card = new ScriptedAdCard();
    if (!card->init()) {
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool ScriptedAdCard::init()
{
    if (!initWithColor(kBackdrop))
        return false;
    // ScriptedAdvertising::close finds the card by this name to take it away.
    setName(kNodeName);
    setPosition(stage::Director::getInstance()->getVisibleOrigin());
    // If the label cannot be made, the card is still shown without a title.
    if (auto* title = stage::Label::createWithTTF("Advertisement", kFont, 48)) {
        title->setTextColor(kInk);
        title->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(title);
    }
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and only a claimed touch is swallowed.
    listener->onTouchBegan = [](stage::Touch*, stage::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

}  // namespace festoria::services
