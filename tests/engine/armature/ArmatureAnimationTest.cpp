// Movements on the frame clock: events and the frames they come in, tweening, speed, pausing,
// displays switched by keyframes, blending in, playing from inside an event.

#include "ArmatureTestSupport.h"

#include "armature/Bone.h"

namespace stage {
namespace {

using namespace armaturetest;

// 24 export frames a second against 60 engine frames: 2.5 engine frames per export frame.
constexpr int kSlideFrames = 30;  // 12 export frames
constexpr int kSwingFrames = 15;  // 6 export frames

class MovementTest : public ArmatureTest {
protected:
    void SetUp() override
    {
        ArmatureTest::SetUp();
        figure = figureOnStage();
        ASSERT_NE(figure, nullptr);
        animation = figure->getAnimation();
        animation->setMovementEventCallFunc([this](Armature* armature, MovementEventType type, const std::string& id) {
            EXPECT_EQ(armature, figure);
            heard.push_back({type, id, runningFrame()});
        });
        start = stage->frameCount();
    }

    // The number of the frame being run (the director counts finished frames), and of the n-th
    // frame after the test's start.
    uint64_t runningFrame() const { return stage->frameCount() + 1; }
    uint64_t frame(int n) const { return start + n; }
    float armX() const { return figure->getBone("arm")->getPositionX(); }

    Armature* figure = nullptr;
    ArmatureAnimation* animation = nullptr;
    std::vector<HeardEvent> heard;
    uint64_t start = 0;
};

TEST_F(MovementTest, AOncePlayedMovementCompletesExactlyOnceOnItsLastFrame)
{
    animation->play("slide");
    EXPECT_TRUE(heard.empty());  // events come with the next frame step
    stage->step(kSlideFrames - 1);
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{MovementEventType::START, "slide", frame(1)}}));
    EXPECT_TRUE(animation->isPlaying());

    stage->step();
    stage->step(60);
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{MovementEventType::START, "slide", frame(1)},
                                              {MovementEventType::COMPLETE, "slide", frame(kSlideFrames)}}));
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isComplete());
    // The last pose holds.
    EXPECT_FLOAT_EQ(armX(), 30 + 24);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 12);
}

TEST_F(MovementTest, ALoopedMovementReportsTheEndOfEachRoundAndNeverCompletes)
{
    animation->play("swing");
    stage->step(3 * kSwingFrames + 1);
    EXPECT_EQ(heard, (std::vector<HeardEvent>{{MovementEventType::START, "swing", frame(1)},
                                              {MovementEventType::LOOP_COMPLETE, "swing", frame(kSwingFrames)},
                                              {MovementEventType::LOOP_COMPLETE, "swing", frame(2 * kSwingFrames)},
                                              {MovementEventType::LOOP_COMPLETE, "swing", frame(3 * kSwingFrames)}}));
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FALSE(animation->isComplete());
    // One frame into the fourth round: 1/15 of the way to 90 degrees.
    EXPECT_NEAR(figure->getBone("arm")->getRotation(), 6, 1e-3);
}

TEST_F(MovementTest, LoopingCanBeAskedForOrRefusedWhenPlaying)
{
    animation->play("slide", -1, 1);
    stage->step(2 * kSlideFrames);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], (HeardEvent{MovementEventType::LOOP_COMPLETE, "slide", frame(2 * kSlideFrames)}));

    heard.clear();
    animation->play("swing", -1, 0);
    stage->step(2 * kSwingFrames);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].type, MovementEventType::COMPLETE);
}

TEST_F(MovementTest, KeyframesTweenBetweenThemAtTheExportsFrameRate)
{
    animation->play("slide");
    stage->step(kSlideFrames / 2);  // export frame 6 of 12
    EXPECT_NEAR(armX(), 30 + 12, 1e-3);
    // Opacity 255 → 51 halfway: 153; red at 60 % over black.
    EXPECT_NEAR(figure->getBone("body")->getTweenPose().opacity, 153, 1e-2);
    EXPECT_TRUE(nearColor(at(50, 50), {153, 0, 0, 255}));
    // The arm is drawn where its bone is now.
    EXPECT_TRUE(nearColor(at(80 + 12, 50), kBlue));
    EXPECT_TRUE(nearColor(at(80 + 12 - 7, 50), kBlack));
    EXPECT_EQ(animation->getCurrentFrameIndex(), 6);
}

TEST_F(MovementTest, SpeedScaleShortensOrStretchesTheMovement)
{
    struct Case {
        float speed;
        int completeAfter;
    };
    for (Case c : {Case{2, kSlideFrames / 2}, Case{0.5f, kSlideFrames * 2}}) {
        SCOPED_TRACE(c.speed);
        heard.clear();
        animation->setSpeedScale(c.speed);
        animation->play("slide");
        const uint64_t played = stage->frameCount();  // frames finished before the first step
        stage->step(c.completeAfter - 1);
        EXPECT_EQ(heard.size(), 1u);
        stage->step();
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[1], (HeardEvent{MovementEventType::COMPLETE, "slide", played + c.completeAfter}));
    }
    animation->setSpeedScale(-1);
    EXPECT_EQ(animation->getSpeedScale(), 0);
}

TEST_F(MovementTest, APausedMovementHoldsItsPoseAndItsEventsUntilResumed)
{
    animation->play("slide");
    stage->step(10);
    const float held = armX();
    animation->pause();
    stage->step(100);
    EXPECT_TRUE(animation->isPaused());
    EXPECT_FLOAT_EQ(armX(), held);
    EXPECT_EQ(heard.size(), 1u);

    animation->resume();
    stage->step(kSlideFrames - 10 - 1);
    EXPECT_EQ(heard.size(), 1u);
    stage->step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (HeardEvent{MovementEventType::COMPLETE, "slide", frame(kSlideFrames + 100)}));

    // Stopping ends a movement where it is, without an event.
    animation->play("swing");
    stage->step(5);
    animation->stop();
    const float stopped = figure->getBone("arm")->getRotation();
    stage->step(30);
    EXPECT_FLOAT_EQ(figure->getBone("arm")->getRotation(), stopped);
    EXPECT_EQ(heard.size(), 3u);  // its START only
}

TEST_F(MovementTest, ACallbackMayStartTheNextMovementInsideTheEvent)
{
    // As a figure does between reactions: when "slide" completes, loop "swing".
    animation->setMovementEventCallFunc([this](Armature* armature, MovementEventType type, const std::string& id) {
        heard.push_back({type, id, runningFrame()});
        if (type == MovementEventType::COMPLETE && id == "slide")
            armature->getAnimation()->play("swing");
    });
    animation->play("slide");
    stage->step(kSlideFrames + kSwingFrames);
    EXPECT_EQ(heard, (std::vector<HeardEvent>{
                         {MovementEventType::START, "slide", frame(1)},
                         {MovementEventType::COMPLETE, "slide", frame(kSlideFrames)},
                         {MovementEventType::START, "swing", frame(kSlideFrames + 1)},
                         {MovementEventType::LOOP_COMPLETE, "swing", frame(kSlideFrames + kSwingFrames)},
                     }));
    EXPECT_EQ(animation->getCurrentMovementID(), "swing");
    // "slide" moved the arm; "swing" has no x keyframes, so the arm is back at rest.
    EXPECT_FLOAT_EQ(armX(), 30);
}

TEST_F(MovementTest, ACallbackMayRemoveTheFigureFromTheStage)
{
    animation->setMovementEventCallFunc([](Armature* armature, MovementEventType type, const std::string&) {
        if (type == MovementEventType::COMPLETE) {
            armature->getAnimation()->setMovementEventCallFunc(nullptr);
            armature->removeFromParent();
        }
    });
    animation->play("slide");
    stage->step(kSlideFrames + 2);
    EXPECT_TRUE(nearColor(at(50, 50), kBlack));
}

TEST_F(MovementTest, KeyframesSwitchDisplaysUnlessTheGameForcedOne)
{
    Bone* body = figure->getBone("body");
    animation->play("blink");
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 1);  // the first pose shows at once
    stage->step(15);  // export frame 6
    EXPECT_EQ(body->getDisplayRenderNode(), nullptr);
    EXPECT_TRUE(nearColor(at(50, 50), kBlack));
    stage->step(8);  // export frame 9.2
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 0);

    // A change by the game between keyframes holds until the next keyframe switches it.
    animation->play("blink");
    body->changeDisplayWithIndex(0, false);
    stage->step(5);
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 0);
    stage->step(10);
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), -1);

    // A forced change holds against every keyframe.
    body->changeDisplayWithIndex(1, true);
    animation->play("blink");
    stage->step(30);
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 1);
    EXPECT_TRUE(nearColor(at(50, 50), kGreen));
}

TEST_F(MovementTest, DurationToBlendsFromThePoseShownIntoTheMovement)
{
    animation->play("slide");
    stage->step(kSlideFrames);
    ASSERT_FLOAT_EQ(armX(), 54);
    // Into "swing" over 4 export frames (10 engine frames): the arm slides back to rest while
    // swinging.
    animation->play("swing", 4);
    EXPECT_FLOAT_EQ(armX(), 54);
    stage->step(5);
    EXPECT_NEAR(armX(), 54 - 12, 1e-3);
    stage->step(5);
    EXPECT_NEAR(armX(), 30, 1e-3);
    EXPECT_NEAR(figure->getBone("arm")->getRotation(), 60, 1e-3);
}

TEST_F(MovementTest, UnknownMovementsChangeNothing)
{
    animation->play("slide");
    ::testing::internal::CaptureStderr();
    animation->play("dance");
    animation->playWithIndex(7);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("dance"), std::string::npos);
    EXPECT_EQ(animation->getCurrentMovementID(), "slide");

    animation->playWithIndex(2);
    EXPECT_EQ(animation->getCurrentMovementID(), "blink");
    EXPECT_EQ(animation->getMovementCount(), 3);
}

TEST_F(MovementTest, AFigureOffTheStageDoesNotMove)
{
    RefPtr<Armature> kept(figure);
    figure->removeFromParent();
    animation->play("slide");
    stage->step(kSlideFrames * 2);
    EXPECT_FLOAT_EQ(armX(), 30);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace stage
