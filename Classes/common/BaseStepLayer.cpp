/*
 * Carries a scene layer through its life: init provides a finger node, loadStudioLayer attaches
 * the layout, onEnter prepares the picture while the scene is still arriving, and
 * onEnterTransitionDidFinish connects input and starts the button animations. Nodes are looked up
 * by name in _studioLayer, and a name the layout lacks is skipped, so a scene without a given
 * button needs no extra code. A release goes from the layout's callback through dispatchRelease to
 * a shared handler or to the scene itself. The layout has to be in place before the layer enters.
 */
#include "BaseStepLayer.h"

#include "ActionHelper.h"
#include "KeyBackEvent.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"

#include "app/View.h"
#include "io/FileUtils.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"
#include "time/Actions.h"

#include <algorithm>

using namespace stage;

namespace {

constexpr int kFingerZOrder = 300;
constexpr float kHDFramePixels = 2048;
constexpr float kCommonButtonSpacing = 0.15f;
constexpr float kCommonButtonSlide = 1.1f;

// `path` with `suffix` before the extension of its file name; empty when the name has none.
std::string withSuffix(const std::string& path, const std::string& suffix)
{
    // "ui/bg.png" with "_h" gives "ui/bg_h.png". In "ui.v2/bg" the last dot (2) lies before the
    // last slash (5), so it belongs to a folder and the result is empty.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(0, dot) + suffix + path.substr(dot);
}

bool isHDFrame()
{
    const View* view = Director::getInstance()->getView();
    if (!view)
        return false;
    const Size frame = view->getFrameSize();
    // Taking the larger side makes the answer the same in portrait and landscape: 1536 x 2048 and
    // 2048 x 1536 both count.
    return std::max(frame.width, frame.height) >= kHDFramePixels;
}

}  // namespace

void BaseStepLayer::insertBtnClick(const std::string& name, const BtnClick& handler)
{
    // An empty handler leaves an earlier one under the name in place, so passing one does not
    // remove an entry.
    if (!handler)
        return;
    if (!clickBtns)
        clickBtns = new std::map<std::string, BtnClick>();
    (*clickBtns)[name] = handler;
}

bool BaseStepLayer::init()
{
    if (!Layer::init())
        return false;
    // In the usual order no layout is loaded yet, so the lookup gives null and the default hand is
    // made; loadStudioLayer may replace it afterwards.
    _finger = findLayoutNode("finger");
    if (!_finger) {
        _finger = Sprite::create("hand.png");
        if (_finger) {
            _finger->setVisible(false);
            addChild(_finger, kFingerZOrder);
        }
    }
    return true;
}

BaseStepLayer::~BaseStepLayer() { SingleInstance<SoundPlayer>::getInstance()->stopEffectLoop(_loopSoundId); }

Node* BaseStepLayer::findLayoutNode(const std::string& name) const
{
    return _studioLayer ? _studioLayer->getNodeByName(name) : nullptr;
}

bool BaseStepLayer::loadStudioLayer(const std::string& file)
{
    _studioLayer = StudioLayer::create(file);
    if (!_studioLayer)
        return false;
    addChild(_studioLayer);
    if (Node* finger = _studioLayer->getNodeByName("finger")) {
        // The default hand leaves the tree before the pointer moves on; otherwise it would stay
        // there as a second finger that stopPrompt no longer reaches. The layout's finger keeps
        // the visibility it was authored with.
        if (_finger)
            _finger->removeFromParent();
        _finger = finger;
    }
    return true;
}

void BaseStepLayer::onEnter()
{
    Layer::onEnter();
    changeHDPic("bg", "_h");
    coverScreenWithBackground();
    // Hidden while the scene is still coming in, so the buttons are not seen resting in place
    // before slideInCommonButtons shows them.
    for (const std::string& name : _commonButtons)
        if (Node* button = findLayoutNode(name))
            button->setVisible(false);
}

// One factor scales both sides, which keeps the picture's proportions. A 640 x 960 background on a
// visible 640 x 1136 is short only in height, so it gets 1136 / 960 = 1.183 and becomes about 757
// wide, running past both sides.
void BaseStepLayer::coverScreenWithBackground()
{
    Node* background = findLayoutNode("bg");
    if (!background)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size size = background->getContentSize();
    // Both tests read the unscaled size, so when both sides are short the width ratio wins.
    if (size.height > 0 && size.height < visible.height)
        background->setScale(visible.height / size.height);
    if (size.width > 0 && size.width < visible.width)
        background->setScale(visible.width / size.width);
}

void BaseStepLayer::changeHDPic(const std::string& name, const std::string& suffix)
{
    if (!isHDFrame())
        return;
    auto* sprite = dynamic_cast<Sprite*>(findLayoutNode(name));
    if (!sprite || !sprite->getTexture())
        return;
    const std::string hdPath = withSuffix(sprite->getTexture()->getFilePath(), suffix);
    if (hdPath.empty() || !FileUtils::getInstance().isFileExist(hdPath))
        return;
    Sprite* overlay = Sprite::create(hdPath);
    if (!overlay)
        return;
    // Half scale fits a picture drawn at twice the size: 1280 x 1920 covers a 640 x 960 sprite
    // exactly. As a child, the overlay also follows the sprite's own scale, such as the one set by
    // coverScreenWithBackground.
    overlay->setScale(0.5f);
    overlay->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    sprite->addChild(overlay);
}

void BaseStepLayer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    // Done only now because the scene being left may still be drawn, and need its textures, until
    // the transition ends.
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
    // The handler goes with the layer, so once is enough however often it re-enters.
    if (!_backKeyRegistered) {
        // The lambda calls the virtual onBack, so a subclass's override answers the key.
        KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
        _backKeyRegistered = true;
    }
    // A callback the scene has already set is kept; releases then go straight to it and bypass
    // clickBtns unless it calls dispatchRelease itself.
    if (_studioLayer && !_studioLayer->touchEndCallback)
        _studioLayer->touchEndCallback = [this](ui::Widget* widget) { dispatchRelease(widget); };
    slideInCommonButtons();
    animateNextButtons();
}

void BaseStepLayer::dispatchRelease(ui::Widget* widget)
{
    if (clickBtns) {
        // A handler found here ends the release: touchEnd does not see it.
        const auto handler = clickBtns->find(widget->getName());
        if (handler != clickBtns->end()) {
            handler->second(widget);
            return;
        }
    }
    touchEnd(widget);
}

void BaseStepLayer::slideInCommonButtons()
{
    const float middle = Director::getInstance()->getVisibleSize().width / 2;
    float delay = 0;
    for (const std::string& name : _commonButtons) {
        Node* button = findLayoutNode(name);
        if (!button)
            continue;
        // The position is relative to the button's parent, so it is converted before being
        // compared with the middle of the screen. A button exactly in the middle comes from the
        // left. The slide's target stays in the parent's space.
        const Vec2 world = button->getParent()->convertToWorldSpace(button->getPosition());
        const auto side = world.x <= middle ? ActionHelper::SHOW_LEFT : ActionHelper::SHOW_RIGHT;
        const Vec2 target = button->getPosition();
        // Captured by value, since a delayed call runs after these loop variables are gone.
        auto slideIn = [button, target, side] {
            button->setVisible(true);
            ActionHelper::showBackInOut(button, target, side, nullptr, kCommonButtonSlide);
        };
        if (delay > 0)
            ActionHelper::delayFunc(delay, button, slideIn);
        else
            slideIn();
        // Reached only for buttons that exist, so a missing name leaves no gap: the first one
        // found slides at once, the second after 0.15 s.
        delay += kCommonButtonSpacing;
    }
}

void BaseStepLayer::animateNextButtons()
{
    if (Node* light = findLayoutNode("btn_next_light")) {
        light->stopAllActions();
        // A quarter turn each second, so a full turn takes 4 s.
        light->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    }
    if (Node* next = findLayoutNode("btn_next")) {
        const float scale = next->getScale();
        next->stopAllActions();
        next->setRotation(0);
        next->setScale(scale);
        // The easing wraps the whole sequence, not each half: over the 1.15 s it rushes through
        // the growth and lingers on the return. With the pause in front, one round takes 3.15 s,
        // and a button at scale 1 peaks at 1.1.
        auto* pulse = EaseExponentialOut::create(
            Sequence::create(ScaleTo::create(0.65f, scale + 0.1f), ScaleTo::create(0.5f, scale)));
        next->runAction(RepeatForever::create(Sequence::create(DelayTime::create(2), pulse)));
    }
}

// Calling an empty std::function would throw, hence the test.
bool BaseStepLayer::onBack() { return keyBack ? keyBack() : false; }

void BaseStepLayer::stopPrompt()
{
    if (!_finger)
        return;
    // Actions stop first, so a running fade or turn cannot overwrite the values reset below.
    // Position and scale are left as they are.
    _finger->stopAllActions();
    _finger->setVisible(false);
    _finger->setOpacity(255);
    _finger->setRotation(0);
}
