/*
 * Plays the title screen's entrance and leads on to the step chooser. init hides the moving nodes,
 * and the end of the entering transition starts the food at once and schedules the couple, logo
 * and buttons at fixed times on one clock. The steps do not wait for each other, so the timing
 * constants have to fit together. Each step looks its nodes up again and skips those the layout
 * lacks.
 */
#include "HomeLayer.h"

#include "ActionHelper.h"
#include "ChangeLayer.h"
#include "SingleInstance.h"
#include "SoundPlayer.h"

#include "particles/ParticleSystem.h"
#include "scene/Node.h"
#include "time/Actions.h"

using namespace stage;

namespace {

// Entrance timings, in seconds from the end of the entering transition.
constexpr float kFoodFlight = 1.25f;
constexpr float kPeopleAt = 1.0f;
constexpr float kPeopleSlide = 1.5f;
// The moment the couple's slide ends: 1.0 + 1.5 s.
constexpr float kTitleAt = 2.5f;
constexpr float kTitleSpin = 1.0f;
// The buttons start shortly before the logo comes to rest at 2.5 + 1.0 = 3.5 s.
constexpr float kButtonsAt = 3.3f;
constexpr float kPlayPop = 0.7f;
constexpr float kMoreJump = 0.9f;
constexpr float kLoopHalf = 0.9f;
const Vec2 kTitleOffset{400, 150};
constexpr float kMoreDrop = 400;

void playEffect(const std::string& path) { SingleInstance<SoundPlayer>::getInstance()->playEffect(path); }

// Up by 10 and back, for ever.
ActionInterval* bobForever()
{
    // The two relative moves cancel out, so the node does not drift however long it bobs.
    return RepeatForever::create(Sequence::create(MoveBy::create(kLoopHalf, {0, 10}), MoveBy::create(kLoopHalf, {0, -10})));
}

}  // namespace

HomeLayer* HomeLayer::create() { return makeAutoreleased<HomeLayer>(); }

bool HomeLayer::init()
{
    if (!BaseHomeLayer::init())
        return false;
    _nextSceneClass = "ChooseLayer";
    _studioLayer = StudioLayer::create("HomeLayer.csb");
    if (_studioLayer)
        addChild(_studioLayer);
    for (const char* name : {"logo", "btn_play", "btn_more", "people", "food"})
        if (Node* hidden = node(name))
            hidden->setVisible(false);
    // Kept quiet until flyInFood restarts the system when the food lands.
    if (auto* particles = dynamic_cast<ParticleSystem*>(node("particle1")))
        particles->stopSystem();
    return true;
}

void HomeLayer::onEnter()
{
    BaseHomeLayer::onEnter();
    SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(music);
}

void HomeLayer::onEnterTransitionDidFinish()
{
    BaseHomeLayer::onEnterTransitionDidFinish();
    flyInFood();
    ActionHelper::delayFunc(kPeopleAt, this, [this] { slideInPeople(); });
    ActionHelper::delayFunc(kTitleAt, this, [this] { spinInLogo(); });
    ActionHelper::delayFunc(kButtonsAt, this, [this] { popUpButtons(); });
}

void HomeLayer::flyInFood()
{
    Node* food = node("food");
    if (!food)
        return;
    auto* particles = dynamic_cast<ParticleSystem*>(node("particle1"));
    ActionHelper::showBezier(food, food->getPosition(), ActionHelper::SHOW_LEFT,
                             [food, particles] {
                                 food->runAction(ActionHelper::getScaleBtnAction());
                                 if (particles)
                                     particles->resetSystem();
                             },
                             kFoodFlight);
    food->setVisible(true);
    food->setScale(1.2f);
    // Shrinks for exactly the length of the flight, so the food is at normal size when the landing
    // callback starts its next action.
    food->runAction(ScaleTo::create(kFoodFlight, 1.0f));
    playEffect(flyInSound);
}

void HomeLayer::slideInPeople()
{
    Node* people = node("people");
    if (!people)
        return;
    // Saved first, because the slide must end here after setStartPostion has put the node at its
    // starting point.
    const Vec2 target = people->getPosition();
    ActionHelper::setStartPostion(people, target, ActionHelper::SHOW_RIGHT);
    people->setVisible(true);
    people->runAction(MoveTo::create(kPeopleSlide, target));
    playEffect(flyInSound);
}

void HomeLayer::spinInLogo()
{
    Node* logo = node("logo");
    if (!logo)
        return;
    logo->setVisible(true);
    logo->setScale(0.4f);
    // Shifted by (400, 150) and moved back by the same amount, so the logo ends at its layout
    // position; 720 degrees are two full turns and leave its angle unchanged.
    logo->setPosition(logo->getPosition() + kTitleOffset);
    logo->runAction(Spawn::create(ScaleTo::create(kTitleSpin, 1.0f),
                                  EaseExponentialOut::create(MoveBy::create(kTitleSpin, -kTitleOffset)),
                                  EaseExponentialOut::create(RotateBy::create(kTitleSpin, 720))));
    playEffect(titleSound);
}

void HomeLayer::popUpButtons()
{
    playEffect(flyInSound);
    Node* logo = node("logo");
    if (Node* play = node("btn_play")) {
        // Starting at -600 and turning by 600 brings the button to 0 just as it reaches full size.
        play->setRotation(-600);
        play->setScale(0);
        play->setVisible(true);
        play->runAction(RotateBy::create(kPlayPop, 600));
        // Runs at about 3.3 + 0.7 = 4.0 s, after the logo has settled at 3.5 s, so the bobbing
        // does not mix with its entrance move. Without a play button the logo does not bob.
        play->runAction(Sequence::create(ScaleTo::create(kPlayPop, 1.0f), CallFunc::create([play, logo] {
            if (logo)
                logo->runAction(bobForever());
            play->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(kLoopHalf, 1.1f), ScaleTo::create(kLoopHalf, 0.9f))));
        })));
    }
    if (Node* more = node("btn_more")) {
        // Lowered by 400 and then jumped up by 400, which returns the button to its layout
        // position.
        more->setPosition(more->getPosition() - Vec2(0, kMoreDrop));
        more->setVisible(true);
        more->runAction(JumpBy::create(kMoreJump, {0, kMoreDrop}, 500, 1));
    }
}

void HomeLayer::playClick()
{
    // The name is copied so that the callback does not depend on this layer when the transition
    // screen runs it.
    const std::string next = _nextSceneClass;
    ChangeLayer::loading([next] { showSceneByName(next); }, ChangeLayer::kInterstitialBreak);
}
