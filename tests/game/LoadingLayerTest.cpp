// The first scene from a real launch with the built asset pack: the opening show on the frame
// clock, the page turn to the home screen at 8 s, and the handlers installed at that moment.

#include "AppDelegate.h"
#include "BaseStepLayer.h"
#include "HomeLayer.h"
#include "LoadingLayer.h"
#include "MyDialog.h"
#include "UIOpertaion.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"
#include "support/SceneLayers.h"

#include "io/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/TransitionPageTurn.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <algorithm>

using stage::Node;

namespace {

class LoadingLayerTest : public testing::Test {
protected:
    LoadingLayerTest()
        : _previousRoot(stage::FileUtils::getInstance().getAssetRoot()),
          _previousSearchPaths(stage::FileUtils::getInstance().getSearchPaths())
    {
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        forgetCommonHandlers();
    }
    ~LoadingLayerTest() override
    {
        forgetCommonHandlers();
        stage::FileUtils::getInstance().setSearchPaths(_previousSearchPaths);
        stage::FileUtils::getInstance().setAssetRoot(_previousRoot);
    }

    static void forgetCommonHandlers()
    {
        BaseStepLayer::keyBack = nullptr;
        if (BaseStepLayer::clickBtns)
            BaseStepLayer::clickBtns->clear();
    }
    static bool hasClickHandler(const std::string& name)
    {
        return BaseStepLayer::clickBtns && BaseStepLayer::clickBtns->count(name) == 1;
    }

    // Launches and runs until `seconds` after the first frame.
    void launchAndRunTo(double seconds)
    {
        ASSERT_TRUE(stage.launch(app));
        runTo(seconds);
    }
    void runTo(double seconds)
    {
        const auto frame = static_cast<uint64_t>(std::lround(seconds * 60));
        if (frame > stage.frameCount())
            stage.step(static_cast<int>(frame - stage.frameCount()));
    }
    Node* node(const std::string& name) const { return stage.currentScene()->findNodeByName(name); }
    int timesPlayed(const std::string& path)
    {
        const auto& records = audio.backend().records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const stage::AudioRecord& record) {
            return record.kind == stage::AudioCall::PlayEffect && record.path == path;
        }));
    }

    FakePlatformServices services;
    RecordedAudio audio;
    // The phone shape at a third of its pixels: the same design space, drawn faster.
    stage::testkit::HeadlessStage stage{{.frame = {360, 640}}};
    AppDelegate app;

private:
    std::string _previousRoot;
    std::vector<std::string> _previousSearchPaths;
};

const char* const kPieces[] = {"donut0", "donut1", "donut2", "BBQ0",    "BBQ1",
                               "BBQ2",   "cupcake0", "cupcake1", "cupcake2"};

TEST_F(LoadingLayerTest, TheTentUnfoldsThenTheFoodPopsUpPieceByPieceAndTheLogoFadesIn)
{
    launchAndRunTo(1.0 / 60);
    ASSERT_NE(childOf<LoadingLayer>(stage.currentScene()), nullptr);
    Node* tent = node("tent");
    Node* logo = node("logo");
    ASSERT_TRUE(tent && logo);
    EXPECT_TRUE(tent->isVisible());
    EXPECT_LT(tent->getScaleY(), 0.2f);
    EXPECT_FLOAT_EQ(tent->getScaleX(), 1.0f);
    EXPECT_FALSE(logo->isVisible());
    for (const char* piece : kPieces)
        EXPECT_FALSE(node(piece)->isVisible()) << piece;

    // The tent has landed: the logo starts fading in and the donuts start growing.
    runTo(0.6);
    EXPECT_FLOAT_EQ(tent->getScaleY(), 1.0f);
    EXPECT_TRUE(logo->isVisible());
    EXPECT_GT(logo->getOpacity(), 0);
    EXPECT_LT(logo->getOpacity(), 255);
    EXPECT_TRUE(node("donut0")->isVisible());
    EXPECT_FALSE(node("BBQ0")->isVisible());
    EXPECT_EQ(timesPlayed(LoadingLayer::pieceSound), 0);

    // Each food's third piece plays the sound when it has grown: 0.5 + 1.2 i + 0.8 + 0.65 s.
    struct Landing {
        double at;
        const char* food;
        int sounds;
    };
    for (const Landing& landing : {Landing{1.9, "donut", 0}, Landing{2.0, "donut", 1}, Landing{3.1, "BBQ", 1},
                                   Landing{3.2, "BBQ", 2}, Landing{4.3, "cupcake", 2}, Landing{4.4, "cupcake", 3}}) {
        runTo(landing.at);
        EXPECT_EQ(timesPlayed(LoadingLayer::pieceSound), landing.sounds) << landing.food << " at " << landing.at;
        EXPECT_TRUE(node(std::string(landing.food) + "2")->isVisible());
    }

    // Every piece has settled at full size after its squash; the tops bob above their places.
    runTo(5.0);
    EXPECT_EQ(logo->getOpacity(), 255);
    for (const char* piece : kPieces) {
        EXPECT_NEAR(node(piece)->getScaleX(), 0.99f, 1e-4f) << piece;
        EXPECT_NEAR(node(piece)->getScaleY(), 1.0f, 1e-4f) << piece;
    }
    EXPECT_FLOAT_EQ(node("donut0")->getPositionY(), node("donut1")->getPositionY());
    const float lift = node("donut2")->getPositionY() - node("donut1")->getPositionY();
    runTo(5.5);
    EXPECT_NE(node("donut2")->getPositionY() - node("donut1")->getPositionY(), lift);
}

TEST_F(LoadingLayerTest, TheHomeScreenComesAtEightSecondsWhateverHappensOnTheLoadingScreen)
{
    launchAndRunTo(2.0);
    stage.tap(stage.centerOf("tent"));
    stage.pressBack();  // nothing handles it yet
    runTo(7.95);
    EXPECT_NE(childOf<LoadingLayer>(stage.director().getRunningScene()), nullptr);
    EXPECT_EQ(childOf<MyDialog>(stage.director().getRunningScene()), nullptr);

    runTo(8.05);
    auto* turn = dynamic_cast<stage::TransitionPageTurn*>(stage.director().getRunningScene());
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->getDuration(), 1.2f);
    EXPECT_FALSE(turn->isBackwards());
    EXPECT_NE(childOf<HomeLayer>(turn->getInScene()), nullptr);

    runTo(9.3);
    EXPECT_NE(childOf<HomeLayer>(stage.director().getRunningScene()), nullptr);
    EXPECT_EQ(stage.director().getSceneStackSize(), 1u);
}

TEST_F(LoadingLayerTest, TheHandOverInstallsMoreGamesAndTheStartOverQuestionForEveryScene)
{
    launchAndRunTo(7.95);
    EXPECT_FALSE(hasClickHandler("btn_more"));
    EXPECT_FALSE(hasClickHandler("btn_home"));
    EXPECT_FALSE(BaseStepLayer::keyBack);

    runTo(8.05);
    ASSERT_TRUE(hasClickHandler("btn_more"));
    ASSERT_TRUE(hasClickHandler("btn_home"));
    ASSERT_TRUE(BaseStepLayer::keyBack);

    // The home screen's own "btn_more" goes through the process-wide handler, once.
    runTo(9.2 + 4.5);
    services.calls.clear();
    stage.tap("btn_more");
    EXPECT_EQ(services.calls, std::vector<std::string>{"showMoreGame()"});

    // "btn_home" and the default back key ask whether to start over.
    (*BaseStepLayer::clickBtns)["btn_home"](nullptr);
    stage.step();
    MyDialog* question = childOf<MyDialog>(stage.director().getRunningScene());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text, UIOpertaion::startOverQuestion);
    question->removeFromParent();

    EXPECT_TRUE(BaseStepLayer::keyBack());
    stage.step();
    question = childOf<MyDialog>(stage.director().getRunningScene());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text, UIOpertaion::startOverQuestion);
}

}  // namespace
