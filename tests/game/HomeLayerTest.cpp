// The home screen with its real layout from the built asset pack, on a phone-shaped frame: the
// entrance on the frame clock, its buttons, the exit question, and play leading through the
// transition screen.

#include "AdLoadingLayerBase.h"
#include "BaseStepLayer.h"
#include "CMVisibleRect.h"
#include "ChangeLayer.h"
#include "HomeLayer.h"
#include "MyDialog.h"
#include "UIOpertaion.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"
#include "support/SceneLayers.h"

#include "input/EventDispatcher.h"
#include "io/FileUtils.h"
#include "particles/ParticleSystem.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/TransitionPageTurn.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using stage::Node;
using stage::Vec2;

namespace {

// Drives the home screen by frames, taps and back presses, and checks what is shown, moved or
// called at given times. The fixture builds the layer from its layout, notes where the nodes rest
// and runs the scene up to time 0. The tests go on from there with runTo(), act on named buttons
// and search the running scene for a dialog, the transition screen or the page turn. Asset paths,
// the back key handler and the click handlers are process-wide, so they are set up before the
// layer is created.
const char* const kEntering[] = {"food", "people", "logo", "btn_play", "btn_more"};

class HomeLayerTest : public testing::Test {
protected:
    HomeLayerTest()
        : _previousRoot(stage::FileUtils::getInstance().getAssetRoot()),
          _previousSearchPaths(stage::FileUtils::getInstance().getSearchPaths())
    {
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
        CMVisibleRect::setupVisibleRect(640, 960);
        // Handlers left by an earlier test in the same process would otherwise answer this
        // screen's key and buttons.
        BaseStepLayer::keyBack = nullptr;
        if (BaseStepLayer::clickBtns)
            BaseStepLayer::clickBtns->clear();

        // Where the layout puts the entering nodes, before the entrance moves them.
        stage::Scene* scene = stage::Scene::create();
        // The positions are read between create() and run(), while the nodes still stand where the
        // layout put them.
        home = HomeLayer::create();
        scene->addChild(home);
        for (const char* name : kEntering)
            layoutPosition[name] = home->findNodeByName(name)->getPosition();
        stage.run(scene);
        stage.step();  // time 0: the scene is on, without a transition
    }
    ~HomeLayerTest() override
    {
        // The previous values were copied before the constructor body changed them, so tests that
        // run later find the paths they had.
        stage::FileUtils::getInstance().setSearchPaths(_previousSearchPaths);
        stage::FileUtils::getInstance().setAssetRoot(_previousRoot);
    }

    // Runs until `seconds` after time 0.
    void runTo(double seconds)
    {
        // Time 0 is frame 1, hence the added one: 1.25 s is lround(75) + 1 = frame 76. A time that
        // has already passed runs nothing, so calls must go forwards.
        const auto frame = static_cast<uint64_t>(std::lround(seconds * 60)) + 1;
        if (frame > stage.frameCount())
            stage.step(static_cast<int>(frame - stage.frameCount()));
    }
    Node* node(const std::string& name) const { return home->findNodeByName(name); }
    MyDialog* dialog() const { return childOf<MyDialog>(stage.director().getRunningScene()); }
    // Answers the dialog on screen once its "in" has played; returns the frame of the answer's callback.
    uint64_t answer(const char* button)
    {
        stage.advance(0.6);
        stage.tap(button);
        // Stepping one frame at a time gives the exact frame in which the dialog is gone, which
        // the exit test counts from.
        while (dialog())
            stage.step();
        return stage.frameCount();
    }

    // The fakes are declared before the stage, so they exist when it is built and outlive it.
    FakePlatformServices services;
    RecordedAudio audio;
    // The phone shape at a third of its pixels: the same design space, drawn faster.
    stage::testkit::HeadlessStage stage{{.frame = {360, 640}}};
    HomeLayer* home = nullptr;
    std::map<std::string, Vec2> layoutPosition;

private:
    std::string _previousRoot;
    std::vector<std::string> _previousSearchPaths;
};

TEST_F(HomeLayerTest, TheFoodThePeopleTheTitleAndTheButtonsComeInOnTime)
{
    auto* particles = dynamic_cast<stage::ParticleSystem*>(node("particle1"));
    ASSERT_NE(particles, nullptr);
    // The food bursts into stars when it lands, at 1.25 s.
    enum Burst { kNone, kSome, kAny };
    struct Moment {
        double at;
        std::vector<const char*> shown;
        Burst burst;
    };
    // Pairs of moments close in on each entrance: 0.98 and 1.02 around 1 s, 2.48 and 2.52 around
    // 2.5 s, 3.28 and 3.32 around 3.3 s. The last pair falls 197 and 199 frames after time 0, one
    // on each side of frame 198.
    const std::vector<Moment> moments{
        {0.0, {"food"}, kNone},
        {0.98, {"food"}, kNone},
        {1.02, {"food", "people"}, kNone},
        {1.4, {"food", "people"}, kSome},
        {2.48, {"food", "people"}, kAny},
        {2.52, {"food", "people", "logo"}, kAny},
        {3.28, {"food", "people", "logo"}, kAny},
        {3.32, {"food", "people", "logo", "btn_play", "btn_more"}, kAny},
    };
    for (const Moment& moment : moments) {
        runTo(moment.at);
        for (const char* name : kEntering) {
            // The std::string makes the search compare the text of the names rather than the
            // addresses of the literals.
            const bool shown = std::find(moment.shown.begin(), moment.shown.end(), std::string(name)) !=
                               moment.shown.end();
            EXPECT_EQ(node(name)->isVisible(), shown) << name << " at " << moment.at;
        }
        // kAny leaves the count unchecked where the stars may or may not have died out.
        if (moment.burst != kAny) {
            EXPECT_EQ(particles->getParticleCount() > 0, moment.burst == kSome) << "at " << moment.at;
        }
    }

    // Everything rests where the layout has it; the title bobs and the play button pulses.
    runTo(5.0);
    for (const char* name : {"food", "people", "btn_more"}) {
        EXPECT_NEAR(node(name)->getPosition().x, layoutPosition[name].x, 0.01f) << name;
        EXPECT_NEAR(node(name)->getPosition().y, layoutPosition[name].y, 0.01f) << name;
    }
    EXPECT_FLOAT_EQ(node("food")->getScaleX(), 0.99f);
    EXPECT_NEAR(node("logo")->getPosition().x, layoutPosition["logo"].x, 0.01f);
    // The bob only lifts the title, from its layout place to at most 10 points above it, so any
    // phase of the movement passes.
    const float logoLift = node("logo")->getPosition().y - layoutPosition["logo"].y;
    EXPECT_GE(logoLift, 0.0f);
    EXPECT_LE(logoLift, 10.0f);
    // The remainder drops whole turns, so a node that spun in and stopped upright counts as
    // unrotated.
    EXPECT_NEAR(std::fmod(node("logo")->getRotation(), 360.0f), 0.0f, 0.01f);
    EXPECT_NEAR(std::fmod(node("btn_play")->getRotation(), 360.0f), 0.0f, 0.01f);
    EXPECT_GT(node("btn_play")->getScaleX(), 0.9f);
    EXPECT_LE(node("btn_play")->getScaleX(), 1.1f);
}

TEST_F(HomeLayerTest, MoreGamesAndPrivacyReachThePlatform)
{
    runTo(4.5);
    const std::pair<const char*, const char*> cases[] = {{"btn_more", "showMoreGame()"}, {"btn_privacy", "openUrl()"}};
    for (const auto& [button, call] : cases) {
        services.calls.clear();
        stage.tap(button);
        // Comparing the whole list shows that the tap made this one call, once, and no other.
        EXPECT_EQ(services.calls, std::vector<std::string>{call}) << button;
    }
}

TEST_F(HomeLayerTest, TheBackKeyAsksToExitAndNoKeepsTheGame)
{
    runTo(4.5);
    // Set to show that the home screen asks its own question even when the common handler is
    // installed.
    BaseStepLayer::keyBack = &UIOpertaion::askStartOver;  // what every other scene asks
    stage.pressBack();
    stage.step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->text, "Are you sure you want to exit this game?");

    answer("btn_no");
    // Waits well past the half second after which a "yes" would have ended the game.
    stage.advance(1.0);
    EXPECT_FALSE(stage.director().isEnding());
    EXPECT_TRUE(stage.director().getEventDispatcher()->isEnabled());
    stage.tap("btn_play");
    stage.step();
    EXPECT_NE(childOf<ChangeLayer>(stage.director().getRunningScene()), nullptr);
}

TEST_F(HomeLayerTest, YesToTheExitQuestionIgnoresEveryTapAndEndsHalfASecondLater)
{
    runTo(4.5);
    stage.pressBack();
    stage.step();
    ASSERT_NE(dialog(), nullptr);
    // Kept as a point, so that the later tap lands on the same place of the screen.
    const Vec2 play = stage.centerOf("btn_play");
    const uint64_t answered = answer("btn_yes");
    EXPECT_FALSE(stage.director().getEventDispatcher()->isEnabled());

    stage.tap(play);
    stage.step();
    EXPECT_NE(childOf<HomeLayer>(stage.director().getRunningScene()), nullptr);
    // The limit of 60 frames stops the loop if the end never comes. Half a second at 60 frames a
    // second is the 30 checked below.
    while (!stage.director().isEnding() && stage.frameCount() < answered + 60)
        stage.step();
    EXPECT_EQ(stage.frameCount() - answered, 30u);
}

TEST_F(HomeLayerTest, PlayGoesThroughTheTransitionScreenWithAnInterstitialToTheChooser)
{
    runTo(3.35);  // play answers while it is still popping up
    // The button is still moving or growing, so the tap aims at its resting place. That position
    // is in the parent's space and has to be converted by the parent.
    stage.tap(node("btn_play")->getParent()->convertToWorldSpace(layoutPosition["btn_play"]));
    stage.step();
    auto* change = childOf<ChangeLayer>(stage.director().getRunningScene());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getChangeType(), ChangeLayer::kInterstitialBreak);

    // The advertising break reports its end.
    ASSERT_TRUE(AdLoadingLayerBase::loadingDoneCallback);
    AdLoadingLayerBase::loadingDoneCallback();
    stage.step();
    // During the page turn the running scene is the transition itself, and the chooser sits in the
    // scene it brings in.
    auto* turn = dynamic_cast<stage::TransitionPageTurn*>(stage.director().getRunningScene());
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->getDuration(), 1.8f);
    auto* chooser = childOf<DynObject>(turn->getInScene());
    ASSERT_NE(chooser, nullptr);
    // The chooser is recognised by the name in its class info, so its own header is not needed
    // here.
    EXPECT_EQ(chooser->getClassInfo()->getClassName(), "ChooseLayer");
}

}  // namespace
