// The cake chooser on the frame clock with its real layout: the cakes flying in one after the
// other with no touch heard, the title and the light once the last has landed, and a tapped cake
// stored at once and opened 1.8 s later through a page turn, a second tap changing nothing.

#include "ChooseCakeLayer.h"
#include "../ChooserTestStage.h"

#include "FoodData.h"
#include "SoundPlayer.h"
#include "particleLayer.h"

#include "input/EventDispatcher.h"
#include "scene/TransitionPageTurn.h"
#include "ui/PageView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

using stage::Node;
using stage::Vec2;

namespace {

// Counted from the frame the chooser comes on (frame 0).
constexpr int kCakeOneStart = 36;   // 0.6 s
// This is frame 72, three frames before cake "1" ends its jump at 36 + 39 = 75, so the two flights
// overlap.
constexpr int kCakeZeroStart = 72;  // 1.2 s
constexpr int kJumpFrames = 39;     // 0.65 s
constexpr int kTitleFrames = 54;    // 0.9 s
// At 60 frames a second this is 0.8 s, six frames less than the title's slide takes.
constexpr int kLightGrowFrames = 48;
constexpr int kOpenFrames = 108;  // 1.8 s from the tap
constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";

void expectNear(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// Shows the chooser and works out from its real layout where each cake belongs and when it lands,
// so the tests hold frame numbers relative to those landings. Time should move through stepTo,
// which keeps frameNow in line with the clock.
class ChooseCakeLayerTest : public ChooserTestStage {
protected:
    ChooseCakeLayerTest()
    {
        // Starts from an index that belongs to neither cake, so that a stored 0 or 1 can only come
        // from a tap.
        FoodData::setCakeIndex(kNoCake);
        // The step chooser's music was on before.
        SingleInstance<SoundPlayer>::getInstance()->playBackGroundMusic(ChooseLayer::kMusic);
        chooser = ChooseCakeLayer::create();
        show(chooser);
        // The places are read while both cakes are still hidden and waiting, because a flight
        // moves the nodes away from them.
        for (const char* name : {"0", "1"}) {
            place[name] = cake(name)->getPosition();
            // The flight starts at the world's origin, so that point is brought into the cake's
            // parent space, where the slide's distance is measured. With a distance of 500 the
            // flight lasts 0.65 + 0.35 = 1 s, which is 60 frames; taking off 1e-4 before rounding
            // up keeps a tiny floating-point excess from making it 61.
            const Vec2 corner = cake(name)->getParent()->convertToNodeSpace({0, 0});
            // The slide after the jump lasts |place.x - corner.x| x 0.0007 s.
            landingAfterStart[name] =
                static_cast<int>(std::ceil(60 * (0.65 + std::fabs(place[name].x - corner.x) * 0.0007) - 1e-4));
        }
    }
    // FoodData outlives the fixture, so the index goes back to 0 and kNoCake does not reach the
    // next test.
    ~ChooseCakeLayerTest() override { FoodData::setCakeIndex(0); }

    Node* cake(const std::string& name) const { return chooser->findNodeByName(name); }
    Node* node(const std::string& name) const { return chooser->findNodeByName(name); }
    bool inputOn() const { return stage.director().getEventDispatcher()->isEnabled(); }
    Vec2 worldOf(Node* node) const { return node->convertToWorldSpaceAR({0, 0}); }
    // Counts the particle layers directly under the chooser and checks on the way that each has
    // the overlay's z-order. A second accepted tap would show as a count of 2.
    int overlays() const
    {
        int count = 0;
        for (Node* child : chooser->getChildren())
            if (dynamic_cast<particleLayer*>(child)) {
                EXPECT_EQ(child->getLocalZOrder(), ChooseCakeLayer::kOverlayZOrder);
                ++count;
            }
        return count;
    }
    // The frame the last cake has landed, counted from frame 0.
    int lastLanding() const { return kCakeZeroStart + landingAfterStart.at("0"); }
    // Moves to an absolute frame by stepping the difference. It cannot go back, and asking for the
    // current frame steps nothing. Frames that pass elsewhere, as in a tap, have to be added to
    // frameNow by hand.
    void stepTo(int frame)
    {
        ASSERT_GE(frame, frameNow);
        advanceFrames(frame - frameNow);
        frameNow = frame;
    }

    static constexpr int kNoCake = 7;
    ChooseCakeLayer* chooser = nullptr;
    std::map<std::string, Vec2> place;
    std::map<std::string, int> landingAfterStart;
    int frameNow = 0;
};

// The checks up to the landing of cake "0" are collected with their frames, sorted and run in one
// pass over the clock; the title and the light follow in plain order.
TEST_F(ChooseCakeLayerTest, TheCakesFlyInOneAfterTheOtherWhileNoTouchIsHeard)
{
    EXPECT_FALSE(cake("0")->isVisible());
    EXPECT_FALSE(cake("1")->isVisible());
    EXPECT_FALSE(node("light")->isVisible());
    EXPECT_FALSE(node("title")->isVisible());
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(audio.backend().musicPath(), ChooseCakeLayer::kMusic);
    auto* pages = dynamic_cast<stage::ui::PageView*>(node("PageView"));
    ASSERT_NE(pages, nullptr);
    EXPECT_FLOAT_EQ(pages->getCustomScrollThreshold(), 75);

    // The two flights overlap, so their checks run in the order of their frames.
    std::vector<std::pair<int, std::function<void()>>> checks{
        {kCakeOneStart - 1,
         [&] {
             EXPECT_FALSE(cake("1")->isVisible());
             EXPECT_EQ(timesPlayed(kFlyInSound), 0);
         }},
        // Cake "1" from the lower-left corner, first to the horizontal middle, then sideways.
        {kCakeOneStart,
         [&] {
             EXPECT_TRUE(cake("1")->isVisible());
             EXPECT_FLOAT_EQ(cake("1")->getScale(), 0.8f);
             expectNear(worldOf(cake("1")), {0, 0}, "cake 1 starts in the corner");
             EXPECT_EQ(timesPlayed(kFlyInSound), 1);
         }},
        {kCakeOneStart + kJumpFrames,
         [&] {
             EXPECT_FLOAT_EQ(cake("1")->getScale(), 1.0f);
             // The middle is compared in world space, since the cake's own position is in its
             // parent's space; the height is already the final one, so only a sideways slide is
             // left.
             EXPECT_NEAR(worldOf(cake("1")).x, chooser->getContentSize().width / 2, 0.01f);
             EXPECT_NEAR(cake("1")->getPosition().y, place["1"].y, 0.01f);
             EXPECT_GT(std::fabs(cake("1")->getPosition().x - place["1"].x), 1.0f) << "the middle is not its place";
         }},
        {kCakeOneStart + landingAfterStart["1"],
         [&] {
             expectNear(cake("1")->getPosition(), place["1"], "cake 1 at its place");
             EXPECT_FALSE(inputOn());
         }},
        // Cake "0" jumps straight to its place.
        {kCakeZeroStart - 1, [&] { EXPECT_FALSE(cake("0")->isVisible()); }},
        {kCakeZeroStart,
         [&] {
             EXPECT_TRUE(cake("0")->isVisible());
             expectNear(worldOf(cake("0")), {0, 0}, "cake 0 starts in the corner");
             EXPECT_EQ(timesPlayed(kFlyInSound), 2);
         }},
        {kCakeZeroStart + kJumpFrames,
         [&] { expectNear(cake("0")->getPosition(), place["0"], "cake 0 lands on its place"); }},
    };
    // The written order is not the order in time: cake "1" ends its jump at frame 75, but cake "0"
    // starts at 72. Unsorted, stepTo would be asked to go back. The stable sort keeps checks of
    // the same frame as they were written.
    std::stable_sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, check] : checks) {
        stepTo(frame);
        // Names the frame in the message of a failed check, as the lambdas themselves do not know
        // it.
        SCOPED_TRACE("frame " + std::to_string(frame));
        check();
    }

    // Its landing brings the title, the light and the touches.
    const Node* title = node("title");
    // Read while the title is still hidden, because at the landing it already stands further left.
    const Vec2 titlePlace = title->getPosition();
    // This holds only if cake "1" is down before cake "0", since its landing check has already
    // moved the clock to that frame.
    stepTo(lastLanding() - 1);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(node("light")->isVisible());
    EXPECT_FALSE(title->isVisible());
    stepTo(lastLanding());
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(title->isVisible());
    EXPECT_LT(title->getPosition().x, titlePlace.x) << "the title comes from the left";
    EXPECT_TRUE(node("light")->isVisible());
    EXPECT_FLOAT_EQ(node("light")->getScale(), 0);
    stepTo(lastLanding() + kLightGrowFrames);
    EXPECT_FLOAT_EQ(node("light")->getScale(), 1);
    // The rotation is remembered at the frame the light is full size and compared 60 frames later,
    // so the angle it had gathered while growing does not count.
    const float turned = node("light")->getRotation();
    stepTo(lastLanding() + kTitleFrames);
    expectNear(title->getPosition(), titlePlace, "the title at its place");
    stepTo(lastLanding() + kLightGrowFrames + 60);
    EXPECT_NEAR(node("light")->getRotation() - turned, 50, 0.01f) << "50 degrees a second";
}

TEST_F(ChooseCakeLayerTest, ATapDuringTheEntranceReachesNothingAndOneAfterItDoes)
{
    stepTo(kCakeOneStart + landingAfterStart["1"]);
    stage.tap("1");
    // The tap itself ran the clock for 3 frames without stepTo, so they are added here; otherwise
    // the next stepTo would overshoot by 3.
    frameNow += 3;
    EXPECT_EQ(FoodData::getCakerIndex(), kNoCake);
    EXPECT_EQ(overlays(), 0);
    stepTo(lastLanding() + kTitleFrames);
    EXPECT_FLOAT_EQ(cake("1")->getScale(), 1.0f);
    stage.tap("1");
    EXPECT_EQ(FoodData::getCakerIndex(), 1);
}

struct TapCase {
    const char* cake;
    const char* otherCake;
    int index;
    const char* scene;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TapCase.
void PrintTo(const TapCase& tap, std::ostream* out) { *out << "cake " << tap.cake; }

class ChooseCakeLayerTapTest : public ChooseCakeLayerTest, public testing::WithParamInterface<TapCase> {
protected:
    // The class of the decoration layer in the scene a page turn brings in.
    static std::string incomingLayerClass(stage::Scene* running)
    {
        // An empty string stands for no page turn, no child in the incoming scene or a first child
        // that is no DynObject, so the caller's comparison fails with a readable message and no
        // null pointer is followed.
        auto* turn = dynamic_cast<stage::TransitionPageTurn*>(running);
        if (!turn || turn->getInScene()->getChildren().empty())
            return "";
        auto* layer = dynamic_cast<DynObject*>(turn->getInScene()->getChildren().front());
        return layer ? layer->getClassInfo()->getClassName() : "";
    }
};

// Frames are counted from the return of the first tap: 30 to the top of the cake's pulse, 6 for
// two more taps, 24 to its end at 60, then 47 and 1 to reach 108.
TEST_P(ChooseCakeLayerTapTest, ATapStoresTheCakeAtOnceAndTurnsThePageToItsSceneOnceAfterOnePointEightSeconds)
{
    const TapCase& tap = GetParam();
    stepTo(lastLanding() + kTitleFrames);
    stage.tap(tap.cake);
    EXPECT_EQ(FoodData::getCakerIndex(), tap.index);
    EXPECT_EQ(overlays(), 1);
    advanceFrames(30);
    EXPECT_FLOAT_EQ(cake(tap.cake)->getScale(), 1.07f);

    // A second tap on either cake changes nothing.
    stage.tap(tap.otherCake);
    stage.tap(tap.cake);
    EXPECT_EQ(FoodData::getCakerIndex(), tap.index);
    EXPECT_EQ(overlays(), 1);
    EXPECT_FLOAT_EQ(cake(tap.otherCake)->getScale(), 1.0f);
    // The two extra taps took 3 frames each, so 24 more complete the second half of the pulse.
    advanceFrames(30 - 6);
    EXPECT_FLOAT_EQ(cake(tap.cake)->getScale(), 1.0f);

    // 108 - 60 - 1 = 47 frames bring the clock to 107, the last frame on which the chooser must
    // still be the running scene.
    advanceFrames(kOpenFrames - 60 - 1);
    EXPECT_EQ(stage.director().getRunningScene(), chooser->getParent()) << "no page turn before 1.8 s";
    advanceFrames(1);
    auto* turn = dynamic_cast<stage::TransitionPageTurn*>(stage.director().getRunningScene());
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->getDuration(), 1.8f);
    EXPECT_FALSE(turn->isBackwards());
    EXPECT_EQ(incomingLayerClass(turn), tap.scene);
    EXPECT_EQ(FoodData::getCakerIndex(), tap.index);

    // The page turn ends on the decoration scene and nothing turns again.
    advanceFrames(kOpenFrames + 60);
    EXPECT_EQ(dynamic_cast<stage::TransitionScene*>(stage.director().getRunningScene()), nullptr);
    // The decoration layer is looked for as the first child of its scene, and its class name is
    // compared as text, so this test needs neither layer's header.
    auto* decoration = dynamic_cast<DynObject*>(stage.director().getRunningScene()->getChildren().front());
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->getClassInfo()->getClassName(), tap.scene);
}

INSTANTIATE_TEST_SUITE_P(Cakes, ChooseCakeLayerTapTest,
                         testing::Values(TapCase{"0", "1", 0, "PersonCakeDecLayer"},
                                         TapCase{"1", "0", 1, "CakeDecLayer"}),
                         [](const testing::TestParamInfo<TapCase>& info) {
                             return std::string("Cake") + info.param.cake;
                         });

class StepChooserToCakeChooserTest : public ChooserTestStage {};

TEST_F(StepChooserToCakeChooserTest, TheCakeStepOfTheStepChooserOpensTheCakeChooser)
{
    showChooser();
    // Gives the step chooser 216 frames to settle before its icon is tapped.
    advanceFrames(6 * 36);
    stage.tap("ChooseCakeLayer");
    // 4 s to the transition screen, 2 s on it, then the page turn.
    advanceFrames(240 + 120 + kOpenFrames + 2);
    // By now 240 + 120 + 108 + 2 = 470 frames have passed, two more than the waits and the page
    // turn need, so a transition still running means that something came late.
    EXPECT_EQ(dynamic_cast<stage::TransitionScene*>(stage.director().getRunningScene()), nullptr);
    ChooseCakeLayer* opened = layerOnScreen<ChooseCakeLayer>();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->findNodeByName("0") != nullptr && opened->findNodeByName("1") != nullptr);
}

}  // namespace
