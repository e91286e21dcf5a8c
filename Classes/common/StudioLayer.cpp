/*
 * Loads an editor layout into a layer and routes the touches of its widgets. loadLayout() replaces
 * the root and the timeline together; when the entering transition finishes, the widgets of the
 * tree loaded by then get touchBtn() as their handler. A press may start the squash, and a release
 * runs clickBtn() and then releaseBtn(). Named lookups go through getNodeByName(), so without a
 * layout they find nothing and their callers return early or give a default.
 */
#include "StudioLayer.h"

#include "audio/SimpleAudioEngine.h"
#include "io/FileUtils.h"
#include "layout/ActionTimeline.h"
#include "layout/AudioComponent.h"
#include "layout/LayoutReader.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "scene/Texture2D.h"
#include "time/Actions.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/WidgetTree.h"

using namespace stage;
using stage::ui::Widget;

DYN_REGISTER_CLASS(StudioLayer);

namespace {

// (duration s, x scale, y scale) of the press squash-bounce; absolute, so it ends at scale 1.
struct ScaleStep {
    float duration, scaleX, scaleY;
};
// The zero-length first step puts the node back to full size, so a press that interrupts a bounce
// starts clean. The durations add up to 0.696 s.
constexpr ScaleStep kSquashSteps[] = {
    {0, 1.0f, 1.0f},        {0.156f, 1.0f, 0.8f}, {0.132f, 0.8f, 1.0f}, {0.12f, 1.0f, 0.86f},
    {0.108f, 0.88f, 1.0f},  {0.096f, 1.0f, 0.89f}, {0.084f, 1.0f, 1.0f},
};

// A null texture gives a null frame, which changeNode() ignores.
SpriteFrame* wholeTextureFrame(Texture2D* texture)
{
    if (!texture)
        return nullptr;
    const Size size = texture->getContentSizeInPixels();
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

}  // namespace

StudioLayer* StudioLayer::create(const std::string& file) { return makeAutoreleased<StudioLayer>(file); }

StudioLayer* StudioLayer::createNoLayout(const std::string& file)
{
    StudioLayer* layer = create(file);
    // The result of this second load is not checked, so an unreadable file still returns a layer,
    // only an empty one.
    if (layer)
        layer->initWithFileNoLayout(file);
    return layer;
}

bool StudioLayer::init()
{
    if (!Layer::init())
        return false;
    // This is a virtual call outside the constructor, so a subclass's override is the one that
    // runs. Its result is dropped because a layer without a layout is still valid.
    initWithFile(layoutFile);
    return true;
}

bool StudioLayer::initWithFile(const std::string& file) { return loadLayout(file, true); }

bool StudioLayer::initWithFileNoLayout(const std::string& file) { return loadLayout(file, false); }

bool StudioLayer::loadLayout(const std::string& file, bool fitToScreen)
{
    // init() passes layoutFile itself, so this can be a self-assignment, which leaves the string
    // as it was.
    layoutFile = file;
    // The old root and timeline go before the new file is tried, so a failed load leaves both null
    // and never a mix of old and new.
    if (rootNode)
        rootNode->removeFromParent();
    rootNode = nullptr;
    timeline = nullptr;
    if (file.empty())  // a layer made by name, without a layout
        return false;

    const LayoutReader::Layout layout = LayoutReader::createLayout(file);
    if (!layout.root)
        return false;
    rootNode = layout.root;
    timeline = layout.timeline;
    if (fitToScreen) {
        // The new size must be set before the relayout, which arranges the children within it.
        rootNode->setContentSize(Director::getInstance()->getVisibleSize());
        LayoutReader::relayout(rootNode);
    } else {
        setContentSize(rootNode->getContentSize());
    }
    addChild(rootNode);
    // The timeline has to run on the root before playAction() can drive it; pausing at frame 0
    // shows the opening pose until then.
    rootNode->runAction(timeline);
    timeline->gotoFrameAndPause(0);
    return true;
}

void StudioLayer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    registLisnter(rootNode);
    isChange = false;
}

void StudioLayer::onExitTransitionDidStart()
{
    Layer::onExitTransitionDidStart();
    isChange = true;
    removeLesner(rootNode);
}

void StudioLayer::registLisnter(Node* root)
{
    if (!root)
        return;
    // Widgets belong to this layer's tree, so they never outlive it.
    ui::forEachWidget(root, [this](Widget* widget) {
        widget->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { touchBtn(sender, type); });
    });
}

void StudioLayer::removeLesner(Node* root)
{
    if (root)
        ui::forEachWidget(root, [](Widget* widget) { widget->addTouchEventListener(nullptr); });
}

void StudioLayer::touchBtn(Ref* sender, Widget::TouchEventType type)
{
    auto* widget = dynamic_cast<Widget*>(sender);
    // The flag is tested here although handlers are also attached and removed, so
    // setIsChange(true) mutes the layout while its handlers stay in place.
    if (isChange || !widget)
        return;
    switch (type) {
    case Widget::TouchEventType::BEGAN:
        // Only the press animation is limited to buttons and check boxes; releases are handled for
        // other widgets as well.
        if (dynamic_cast<ui::Button*>(widget) || dynamic_cast<ui::CheckBox*>(widget))
            clickAction(widget);
        break;
    case Widget::TouchEventType::ENDED:
        // The widget is used again by releaseBtn(), so an override of clickBtn() must not destroy
        // it.
        clickBtn(widget);
        releaseBtn(widget);
        break;
    case Widget::TouchEventType::MOVED:
    case Widget::TouchEventType::CANCELED:
        break;
    }
}

void StudioLayer::releaseBtn(Widget* widget)
{
    // Only buttons make a sound; a check box or image goes straight to touchEndCallback. The sound
    // node is looked up with findNodeByName(), whereas playNodeSound() asks for a direct child.
    if (dynamic_cast<ui::Button*>(widget)) {
        Node* audioNode = widget->findNodeByName(AudioComponent::kName);
        if (AudioComponent* sound = audioNode ? AudioComponent::find(audioNode) : nullptr)
            sound->play();
        else
            SimpleAudioEngine::getInstance()->playEffect(generalBtnSound, false, 1.0f, 0.0f, 1.0f);
    }
    if (touchEndCallback)
        touchEndCallback(widget);
}

void StudioLayer::clickAction(Node* node)
{
    if (!node || clickActionMode != kSquashOnPress)
        return;
    // A quick second press would otherwise leave two sequences setting the scale of the same node.
    node->stopActionByTag(kClickActionTag);
    std::vector<FiniteTimeAction*> steps;
    for (const ScaleStep& step : kSquashSteps)
        steps.push_back(ScaleTo::create(step.duration, step.scaleX, step.scaleY));
    Action* squash = Sequence::create(steps);
    squash->setTag(kClickActionTag);
    node->runAction(squash);
}

Node* StudioLayer::getNodeByName(const std::string& name) const
{
    return rootNode ? rootNode->findNodeByName(name) : nullptr;
}

Vec2 StudioLayer::getPosinWord(const std::string& name) const
{
    Node* node = getNodeByName(name);
    return node ? node->convertToWorldSpaceAR(Vec2::zero()) : Vec2::zero();
}

void StudioLayer::playAction(const std::string& name, const std::function<void()>& callback, bool loop)
{
    if (!timeline)
        return;
    if (callback) {
        // A callback still waiting from an earlier play is replaced here and will not run.
        actionEndCallback = callback;
        timeline->setLastFrameCallFunc([layer = this] {
            // Clearing the hook destroys this closure: only locals from here on.
            StudioLayer* self = layer;
            self->timeline->clearLastFrameCallFunc();
            // The callback is moved out and the member cleared before it runs, so a playAction()
            // made inside it can install a new hook and callback that nothing here wipes
            // afterwards.
            std::function<void()> ended = std::move(self->actionEndCallback);
            self->actionEndCallback = nullptr;
            if (ended)
                ended();
        });
    }
    // Played after the hook is in place. With loop true the callback still runs once, because the
    // hook removes itself the first time the last frame is reached.
    timeline->play(name, loop);
}

int StudioLayer::playNodeSound(const std::string& name)
{
    Node* node = getNodeByName(name);
    Node* audioNode = node ? node->getChildByName(AudioComponent::kName) : nullptr;
    AudioComponent* sound = audioNode ? AudioComponent::find(audioNode) : nullptr;
    return sound ? sound->play() : -1;
}

void StudioLayer::changeNode(const std::string& name, Texture2D* texture)
{
    changeNode(name, wholeTextureFrame(texture));
}

// The other overloads end here, so the null checks on node and frame cover them all; a node of
// another type is left unchanged.
void StudioLayer::changeNode(const std::string& name, SpriteFrame* frame)
{
    Node* node = getNodeByName(name);
    if (!node || !frame)
        return;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setSpriteFrame(frame);
    } else if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
        image->setSpriteFrame(frame);
    } else if (auto* button = dynamic_cast<ui::Button*>(node)) {
        const std::string& file = frame->getTexture()->getFilePath();
        button->loadTextureNormal(file);
        button->loadTexturePressed(file);
    }
}

void StudioLayer::changeNode(const std::string& name, Sprite* sprite)
{
    if (sprite)
        changeNode(name, sprite->getSpriteFrame());
}

void StudioLayer::changeNode(const std::string& name, const std::string& picture)
{
    // If the chosen source gives null, the overload called leaves the node's picture as it was.
    if (FileUtils::getInstance().isFileExist(picture))
        changeNode(name, Sprite::create(picture));
    else
        changeNode(name, SpriteFrameCache::getInstance()->getSpriteFrameByName(picture));
}
