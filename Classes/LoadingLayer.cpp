/*
 * Shows the opening animation and then replaces it with the home scene. Two timelines start in
 * init: the tent unfolds and its end starts the food show and the logo, while a separate timer
 * calls handOver at kHandOverAt. The hand-over does not wait for the show, so longer animation
 * times would be cut off by the page turn rather than delay it.
 */
#include "LoadingLayer.h"

#include "ActionHelper.h"
#include "HomeLayer.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"
#include "UIOpertaion.h"

#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/TransitionPageTurn.h"
#include "time/Actions.h"

#include <array>

using namespace stage;

namespace {

constexpr float kTentUnfold = 0.5f;
constexpr float kLogoFadeIn = 0.5f;
constexpr float kFoodSpacing = 1.2f;
constexpr float kPieceSpacing = 0.4f;
constexpr float kPieceGrowth = 0.35f;
// Pieces 0, 1 and 2 grow for 0.35, 0.5 and 0.65 s after waits of 0, 0.4 and 0.8 s. The top one is
// full size at 1.45 s, when the next food has already begun at 1.2 s.
constexpr float kPieceGrowthStep = 0.15f;
constexpr float kBobHalf = 0.9f;
constexpr float kBobHeight = 10;
constexpr float kPageTurn = 1.2f;
constexpr int kPiecesPerFood = 3;
const std::array<const char*, 3> kFoods{"donut", "BBQ", "cupcake"};

struct ScaleStep {
    float duration, scaleX, scaleY;
};
// A landing piece settles with a squash-bounce that dies down.
constexpr std::array<ScaleStep, 6> kLandingSquash{{
    {0.104f, 1.0f, 0.9f},
    {0.088f, 0.92f, 1.0f},
    {0.08f, 1.0f, 0.96f},
    {0.072f, 0.98f, 1.0f},
    {0.064f, 1.0f, 0.99f},
    {0.056f, 0.99f, 1.0f},
}};

}  // namespace

LoadingLayer* LoadingLayer::create() { return makeAutoreleased<LoadingLayer>(); }

bool LoadingLayer::init()
{
    if (!BaseStepLayer::init())
        return false;
    _studioLayer = StudioLayer::create(layoutFile);
    if (_studioLayer) {
        addChild(_studioLayer);
        if (Node* options = _studioLayer->getNodeByName("optionlayer"))
            for (Node* child : options->getChildren())
                child->setVisible(false);
        _tent = _studioLayer->getNodeByName("tent");
    }
    unfoldTent();
    ActionHelper::delayFunc(kHandOverAt, this, [this] { handOver(); });
    return true;
}

void LoadingLayer::unfoldTent()
{
    // The food show is started by the tent's callback, so without a tent there is neither food nor
    // logo animation; the hand-over still comes.
    if (!_tent)
        return;
    // Full width but no height, so the tent rises from a flat line.
    _tent->setScale(1, 0);
    _tent->setVisible(true);
    _tent->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(kTentUnfold, 1.0f)),
                                      CallFunc::create([this] { startFoodShow(); })));
}

void LoadingLayer::startFoodShow()
{
    for (size_t i = 0; i < kFoods.size(); ++i) {
        const std::string food = kFoods[i];
        // The foods start at 0, 1.2 and 2.4 s after the tent is up, and the name is captured by
        // value for the later call.
        ActionHelper::delayFunc(kFoodSpacing * static_cast<float>(i), this, [this, food] { popUpFood(food); });
    }
    if (Node* logo = findLayoutNode("logo")) {
        logo->setVisible(true);
        // Made transparent before the fade, so the logo does not flash at full strength.
        logo->setOpacity(0);
        logo->runAction(FadeIn::create(kLogoFadeIn));
    }
}

void LoadingLayer::popUpFood(const std::string& food)
{
    for (int j = 0; j < kPiecesPerFood; ++j) {
        // Layout nodes are named by food and number, such as donut0 to donut2; a missing one is
        // skipped.
        Node* piece = findLayoutNode(food + std::to_string(j));
        if (!piece)
            continue;
        // The last piece finishes the stack, so it alone plays the sound on landing and bobs
        // afterwards.
        const bool top = j == kPiecesPerFood - 1;
        piece->setVisible(true);
        piece->setScale(0);
        std::vector<FiniteTimeAction*> steps{
            DelayTime::create(kPieceSpacing * static_cast<float>(j)),
            ScaleTo::create(kPieceGrowth + kPieceGrowthStep * static_cast<float>(j), 1.0f),
        };
        if (top)
            steps.push_back(CallFunc::create([] { SingleInstance<SoundPlayer>::getInstance()->playEffect(pieceSound); }));
        for (const ScaleStep& step : kLandingSquash)
            steps.push_back(ScaleTo::create(step.duration, step.scaleX, step.scaleY));
        // The endless bob is started from a callback, after the squash steps have run.
        if (top)
            steps.push_back(CallFunc::create([piece] {
                piece->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kBobHalf, {0, kBobHeight}),
                                                                        MoveBy::create(kBobHalf, {0, -kBobHeight}))));
            }));
        piece->runAction(Sequence::create(steps));
    }
}

void LoadingLayer::handOver()
{
    Director::getInstance()->replaceScene(
        TransitionPageTurn::create(kPageTurn, Scene::createWith(HomeLayer::create()), false));
    installCommonHandlers();
}

// Called from handOver, so this class sets none of these handlers while the opening show is still
// running.
void LoadingLayer::installCommonHandlers()
{
    BaseStepLayer::insertBtnClick("btn_more", [](ui::Widget*) { QvSystemFunction::showMoreGame(); });
    BaseStepLayer::insertBtnClick("btn_home", &UIOpertaion::clickHome);
    BaseStepLayer::keyBack = &UIOpertaion::askStartOver;
}
