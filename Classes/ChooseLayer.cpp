/*
 * Builds the step map from the layout and from GameLogic's progress. init passes the container's
 * child names to GameLogic, whose list then drives the loops over the buttons; the entrance is a
 * row of delayed calls that ends with the pending step. A tap stops the running actions, records
 * the current step in GameLogic and, after a delay, opens the scene class that carries the step's
 * name. GameLogic keeps the first non-empty list it gets, so a chooser created later works from
 * that same list.
 */
#include "ChooseLayer.h"

#include "ActionHelper.h"
#include "ChangeLayer.h"
#include "GameLogic.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "UIOpertaion.h"

#include "core/Random.h"
#include "particles/ParticleSystem.h"
#include "time/Actions.h"
#include "ui/Widget.h"

#include <algorithm>

using namespace stage;

DYN_REGISTER_CLASS(ChooseLayer);

namespace {

constexpr const char* kLandingParticle = "particles/decorateParticle.plist";
constexpr const char* kChosenParticle = "particles/start_1.plist";
constexpr const char* kPendingParticle = "artbase/particles/washEnd.plist";
constexpr const char* kLandingSound = "sound/general/loading_3.mp3";
constexpr const char* kPendingSound = "sound/general/draw_success.mp3";
constexpr const char* kChooseSound = "sound/general/ingredients_out.mp3";
constexpr const char* kChosenSound = "sound/done.mp3";

// A button spins in from this scale and turn.
constexpr float kEntryScale = 1.3f;
constexpr float kEntryRotation = -110;
constexpr float kEntryTime = 0.55f;
constexpr float kLandingSparkleDelay = 0.2f;

constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalf = 0.3f;

constexpr float kRockTilt = 15;
constexpr float kRockTiltTime = 0.85f;
constexpr float kRockSwing = 30;
constexpr float kRockSwingTime = 1.7f;

constexpr int kChosenZOrder = 10;
constexpr float kChosenScale = 1.2f;
constexpr float kChosenMoveTime = 0.5f;
constexpr float kChosenJumpHeight = 70;

GameLogic* logic() { return SingleInstance<GameLogic>::getInstance(); }
void playEffect(const char* path) { SingleInstance<SoundPlayer>::getInstance()->playEffect(path); }

// The landing wobble of the chosen button around its scale `s`.
ActionInterval* squashAround(float s)
{
    struct Step {
        float duration, x, y;
    };
    // Each step squeezes one axis while the other is at full size, by less each time: for s = 1.2
    // the first goes to 1.2 by 1.08, the second to 1.104 by 1.2.
    const Step steps[] = {{0.13f, 1, 0.9f}, {0.11f, 0.92f, 1}, {0.1f, 1, 0.96f},
                          {0.09f, 0.98f, 1}, {0.08f, 1, 0.99f}, {0.07f, 0.99f, 1}};
    std::vector<FiniteTimeAction*> scales;
    for (const Step& step : steps)
        scales.push_back(ScaleTo::create(step.duration, step.x * s, step.y * s));
    return Sequence::create(scales);
}

// The change after the n-th step opening of the run.
ChangeLayer::ChangeType changeTypeForOpening(int n)
{
    // Six is tested first because its multiples are multiples of three too: openings 1 and 2 are
    // plain, 3 is an interstitial, 6 a cross-promotion.
    if (n % 6 == 0)
        return ChangeLayer::kCrossPromotionBreak;
    if (n % 3 == 0)
        return ChangeLayer::kInterstitialBreak;
    return ChangeLayer::kPlain;
}

}  // namespace

ChooseLayer* ChooseLayer::create() { return makeAutoreleased<ChooseLayer>(); }

bool ChooseLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    if (!loadStudioLayer(kLayoutFile))
        return false;

    _container = _studioLayer->getNodeByName("container");
    // Child order is taken as playing order. Without a container the list stays empty, and
    // initStepNames ignores an empty list.
    std::vector<std::string> names;
    if (_container)
        for (Node* child : _container->getChildren())
            names.push_back(child->getName());
    logic()->initStepNames(names);
    hideStepButtons();
    return true;
}

const std::vector<std::string>& ChooseLayer::steps() const { return logic()->getAllStepNames(); }

ui::Widget* ChooseLayer::stepButton(const std::string& step) const
{
    // The result is also null when there is no container or the child is not a widget, so callers
    // test it.
    return _container ? dynamic_cast<ui::Widget*>(_container->getChildByName(step)) : nullptr;
}

void ChooseLayer::hideStepButtons()
{
    for (const std::string& step : steps()) {
        ui::Widget* button = stepButton(step);
        if (!button)
            continue;
        button->setVisible(false);
        // The pending step has no unlock flag yet, so it is disabled here too until
        // presentPendingStep enables it.
        if (!logic()->isStepUnlock(step))
            button->setEnabled(false);
    }
}

void ChooseLayer::onEnterTransitionDidFinish()
{
    BaseStepLayer::onEnterTransitionDidFinish();
    SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(kMusic);
    showBtns();
}

void ChooseLayer::showBtns()
{
    const std::vector<std::string>& names = steps();
    float start = 0;
    // Button i starts at i * 0.6 s, and a step without a button keeps its slot. With five steps
    // the starts run from 0 to 2.4 s, the last sparkle comes at 2.6 s, and the loop leaves start
    // at 3.0 s for the pending step.
    for (size_t i = 0; i < names.size(); ++i, start += kButtonInterval) {
        ui::Widget* button = stepButton(names[i]);
        if (button)
            showButton(button, start);
        const bool last = i + 1 == names.size();
        ActionHelper::delayFunc(start + kLandingSparkleDelay, this, [this, button, last] {
            if (button) {
                const Size size = button->getContentSize();
                burstAt(kLandingParticle, button->convertToWorldSpace({size.width / 2, size.height / 2}));
                playEffect(kLandingSound);
            }
            if (last)
                showUnlockAllAnimation();
        });
    }
    ActionHelper::delayFunc(start, this, [this] { presentPendingStep(); });
}

void ChooseLayer::showButton(Node* button, float delay)
{
    button->stopAllActions();
    button->setScale(kEntryScale);
    button->setRotation(kEntryRotation);
    // Two sequences with the same delay run side by side: one scales the button from 1.3 to 1, the
    // other shows it and turns it upright. The closing hops cover zero distance, so the button
    // ends where it was.
    button->runAction(
        Sequence::create(DelayTime::create(delay), EaseBackOut::create(ScaleTo::create(kEntryTime, 1))));
    button->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                       EaseBackOut::create(RotateTo::create(kEntryTime, 0)),
                                       JumpBy::create(0.3f, {0, 0}, 5, 2)));
}

void ChooseLayer::presentPendingStep()
{
    const std::string pending = logic()->getWillUnlockStep();
    ui::Widget* button = pending.empty() ? nullptr : stepButton(pending);
    if (!button)
        return;
    button->setEnabled(true);
    button->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kPulseHalf, kPulseScale), ScaleTo::create(kPulseHalf, 1))));
    // Equal names mean the player has already chosen this step in this run without finishing it,
    // so it pulses without the burst. The current step is not stored, so after a restart the burst
    // comes again.
    if (pending != logic()->getCurrentStep()) {
        burstAt(kPendingParticle, button->convertToWorldSpaceAR({0, 0}));
        playEffect(kPendingSound);
    }
}

void ChooseLayer::showUnlockAllAnimation()
{
    if (!logic()->isUnlockAllstep())
        return;
    for (const std::string& step : steps()) {
        ui::Widget* button = stepButton(step);
        if (!button)
            continue;
        button->setEnabled(true);
        // Delays of 0 to 1.9 s in tenths let the buttons rock out of step.
        const float delay = static_cast<float>(stage::rand() % 20) * 0.1f;
        // The swings are relative: from the 15 degree tilt, -30 leads to -15 and +30 back to 15.
        // The tilt must therefore be finished before the rocking starts, or it would not be
        // centred on upright.
        auto rock = [button] {
            button->runAction(RepeatForever::create(Sequence::create(RotateBy::create(kRockSwingTime, -kRockSwing),
                                                                     RotateBy::create(kRockSwingTime, kRockSwing))));
        };
        button->runAction(Sequence::create(DelayTime::create(delay), RotateTo::create(kRockTiltTime, kRockTilt),
                                           CallFunc::create(rock)));
    }
}

void ChooseLayer::touchEnd(ui::Widget* widget)
{
    const std::vector<std::string>& names = steps();
    if (std::find(names.begin(), names.end(), widget->getName()) != names.end())
        chooseStep(widget);
}

void ChooseLayer::chooseStep(Node* chosen)
{
    // No second tap: the buttons go silent until the scene is replaced.
    _studioLayer->setIsChange(true);
    // Has to stay ahead of the delayFunc call below, which schedules the opening on this same
    // layer.
    stopAllActions();

    const Vec2 target = _studioLayer->getPosinWord("container");
    for (const std::string& step : steps()) {
        Node* button = stepButton(step);
        if (!button)
            continue;
        button->stopAllActions();
        if (button != chosen) {
            button->runAction(ScaleTo::create(kChosenMoveTime, 0));
            continue;
        }
        Node* parent = button->getParent();
        parent->reorderChild(button, kChosenZOrder);
        button->runAction(Spawn::create(
            ScaleTo::create(kChosenMoveTime, kChosenScale),
            JumpTo::create(kChosenMoveTime, parent->convertToNodeSpace(target), kChosenJumpHeight, 1)));
    }
    playEffect(kChooseSound);
    // Waits out the 0.5 s flight so that burst and sound meet the landing. The wobble is built
    // around 1.2, the scale the flight ends at, so the size does not jump.
    chosen->runAction(Sequence::create(DelayTime::create(kChosenMoveTime), CallFunc::create([this, target] {
                                           burstAt(kChosenParticle, target);
                                           playEffect(kChosenSound);
                                       }),
                                       squashAround(kChosenScale)));

    const std::string step = chosen->getName();
    logic()->setCurrentStep(step);
    ActionHelper::delayFunc(kStepOpenDelay, this, [step] {
        // Counted when the step opens, not when it is tapped; the counter is static and outlives
        // this layer.
        const int opening = ++stepChangeCount;
        ChangeLayer::loading(
            [step] { UIOpertaion::turnPageTo(dynamic_cast<Layer*>(DynObject::createDynObject(step))); },
            changeTypeForOpening(opening));
    });
}

void ChooseLayer::burstAt(const std::string& particleFile, const Vec2& worldPoint)
{
    ParticleSystem* particles = ParticleSystem::create(particleFile);
    if (!particles)
        return;
    // Without this, finished bursts would pile up as children of the layer.
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(convertToNodeSpace(worldPoint));
    addChild(particles);
}
