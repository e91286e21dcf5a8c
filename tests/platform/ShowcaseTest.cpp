#include "armature/Armature.h"
#include "armature/ArmatureDataManager.h"
#include "armature/Bone.h"
#include "core/Random.h"
#include "io/FileUtils.h"
#include "particles/ParticleSystem.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "showcase/ShowcaseApp.h"
#include "testkit/HeadlessStage.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace festoria::showcase {
namespace {

using stage::Vec2;
using stage::testkit::HeadlessStage;

class ShowcaseTest : public ::testing::Test {
protected:
    explicit ShowcaseTest(stage::Size frame = {540, 960}) : stage({frame})
    {
        // The flower's export is written into the writable folder: keep it out of the user's.
        stage::FileUtils::getInstance().setWritablePath(::testing::TempDir() + "showcase-test/");
    }
    ~ShowcaseTest() override
    {
        stage::ArmatureDataManager::destroyInstance();
        stage::FileUtils::getInstance().setWritablePath("");
    }
    void launch(uint64_t seed = 7)
    {
        stage::srand(seed);
        ASSERT_TRUE(stage.launch(app));
        stage.step(2);
    }

    HeadlessStage stage;
    ShowcaseApp app;
};

TEST_F(ShowcaseTest, DesignIsWidenedToTheFrameSoNothingIsCropped)
{
    launch();
    const stage::Size visible = stage.director().getVisibleSize();
    // 540 × 960 is narrower than 640 × 960: the design grows taller, keeping 640 points across.
    EXPECT_FLOAT_EQ(visible.width, 640);
    EXPECT_NEAR(visible.height, 640.0f * 960 / 540, 0.01f);
    for (const char* name : {"sky", "sun", "title", "window", "balloon", "star", "hill"})
        EXPECT_NO_THROW(stage.findVisibleNode(name)) << name;
}

TEST_F(ShowcaseTest, TheStarFollowsTheFinger)
{
    launch();
    stage.touchDown(0, Vec2{120, 300});
    stage.step();
    stage::Node* star = stage.findVisibleNode("star");
    EXPECT_EQ(star->getPosition(), (Vec2{120, 300}));
    stage.touchMove(0, Vec2{200, 340});
    stage.step();
    EXPECT_EQ(star->getPosition(), (Vec2{200, 340}));
    stage.touchUp(0, Vec2{200, 340});
    stage.step(30);
    EXPECT_EQ(star->getPosition(), (Vec2{200, 340}));
    EXPECT_FLOAT_EQ(star->getChildren().at(0)->getScale(), 1.0f);  // the pop on touch has settled
}

TEST_F(ShowcaseTest, TwoFingersScaleAndTurnTheStar)
{
    launch();
    stage::Node* star = stage.findVisibleNode("star");
    stage.touchDown(0, Vec2{100, 500});
    stage.touchDown(1, Vec2{200, 500});
    stage.step();
    // The second finger swings from right of the first to below it, twice as far: a quarter
    // turn clockwise, twice the size.
    stage.touchMove(1, Vec2{100, 300});
    stage.step();
    EXPECT_NEAR(star->getScale(), 2.0f, 1e-4f);
    EXPECT_NEAR(star->getRotation(), 90.0f, 1e-3f);
    EXPECT_EQ(star->getPosition(), (Vec2{100, 400}));  // between the fingers
    // Lifting one finger ends the pinch; a new pinch starts from the star's size and turn.
    stage.touchUp(1, Vec2{100, 300});
    stage.touchDown(1, Vec2{100, 600});
    stage.touchMove(1, Vec2{100, 550});
    stage.step();
    EXPECT_NEAR(star->getScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(star->getRotation(), 90.0f, 1e-3f);
}

TEST_F(ShowcaseTest, AnimationsMoveTheSunAndTheBalloons)
{
    launch();
    stage::Node* sun = stage.findVisibleNode("sun");
    stage::Node* balloon = stage.findVisibleNode("balloon");
    const float sunBefore = sun->getRotation();
    const Vec2 balloonBefore = balloon->getPosition();
    stage.advance(1.0);
    EXPECT_NEAR(sun->getRotation() - sunBefore, 15.0f, 0.01f);  // a turn in 24 s
    EXPECT_GT(balloon->getPositionY(), balloonBefore.y);
    EXPECT_EQ(balloon->getPositionX(), balloonBefore.x);
}

TEST_F(ShowcaseTest, TheHeartsBubblesFlowerAndShelfAreThereAndMove)
{
    launch();
    stage::Node* heart = stage.findVisibleNode("heart1");
    auto* bubbles = dynamic_cast<stage::ParticleSystem*>(stage.findVisibleNode("bubbles"));
    auto* flower = dynamic_cast<stage::Armature*>(stage.findVisibleNode("flower"));
    auto* shelf = dynamic_cast<stage::ui::ScrollView*>(stage.findVisibleNode("iconShelf"));
    ASSERT_TRUE(bubbles && flower && shelf);
    stage.step(8);  // the first bubble comes after an eighth of a second
    ASSERT_FALSE(bubbles->getParticles().empty());
    const stage::Particle firstBubble = bubbles->getParticles().front();
    const Vec2 heartBefore = heart->getPosition();
    const stage::Bone* blossom = flower->getBone("blossom");
    ASSERT_NE(blossom, nullptr);
    const float blossomBefore = blossom->getRotation();

    stage.step(12);
    EXPECT_GT(heart->getPositionY(), heartBefore.y);  // the first heart rises in the first third of a second
    EXPECT_EQ(heart->getPositionX(), heartBefore.x);
    EXPECT_GT(bubbles->getParticles().front().pos.y, firstBubble.pos.y);  // the oldest bubble rose
    EXPECT_NE(blossom->getRotation(), blossomBefore);

    // A drag to the left along the shelf scrolls its icons and leaves the star where it is.
    const Vec2 star = stage.findVisibleNode("star")->getPosition();
    const Vec2 from = shelf->convertToWorldSpace({400, 60});
    const float contentBefore = shelf->getInnerContainerPosition().x;
    stage.touchDown(0, from);
    stage.step();
    stage.touchMove(0, from - Vec2{150, 0});
    stage.step();
    stage.touchUp(0, from - Vec2{150, 0});
    stage.step(30);
    EXPECT_LT(shelf->getInnerContainerPosition().x, contentBefore - 100);
    EXPECT_EQ(stage.findVisibleNode("star")->getPosition(), star);
}

TEST_F(ShowcaseTest, TheBackKeyEndsTheRun)
{
    launch();
    stage.pressBack();
    EXPECT_TRUE(stage.director().isEnding());
    EXPECT_FALSE(stage.step());
}

// The same seed makes the same frames; another seed scatters the sparkles elsewhere.
TEST(ShowcaseRuns, RepeatExactlyWithTheSameSeed)
{
    auto frameAfter = [](uint64_t seed) {
        HeadlessStage stage({{270, 480}});
        ShowcaseApp app;
        stage::srand(seed);
        EXPECT_TRUE(stage.launch(app));
        stage.step(40);
        return stage.readPixels();
    };
    const std::vector<uint8_t> first = frameAfter(7);
    EXPECT_EQ(frameAfter(7), first);
    EXPECT_NE(frameAfter(8), first);
}

}  // namespace
}  // namespace festoria::showcase
