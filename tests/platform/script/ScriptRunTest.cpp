// A run as a whole: exit codes and the closing line, where a malformed line or a command that
// cannot be carried out stops it, the print commands, shots, the back key, and service answers.

#include "ScriptTestSupport.h"

#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouch.h"
#include "io/Image.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

#include <fstream>
#include <sstream>

namespace festoria::script::testing {
namespace {

// "ball" moves 10 points right on every tap; the back key, once released, ends the application.
class BallLayer : public stage::Layer {
public:
    // The vector is optional and not owned. Both keyboard callbacks hold the pointer, so it must
    // live as long as the scene can receive keys. With null nothing is recorded, yet the back key
    // still ends the application.
    static BallLayer* create(std::vector<std::string>* keys = nullptr)
    {
        auto* layer = stage::makeAutoreleased<BallLayer>();
        stage::Node* ball = stage::Node::create();
        ball->setName("ball");
        ball->setContentSize({20, 20});
        ball->setPosition(100, 100);
        layer->addChild(ball);
        auto* touches = stage::EventListenerTouchOneByOne::create();
        // Tells whether the touch lies on the ball, so that a tap elsewhere is not taken and
        // leaves the ball where it is.
        touches->onTouchBegan = [ball](stage::Touch* touch, stage::Event*) {
            return ball->getBoundingBox().containsPoint(touch->getLocation());
        };
        // Moving when the touch ends makes one full tap worth exactly one step, from 100,100 to
        // 110,100, the position the scripts below check.
        touches->onTouchEnded = [ball](stage::Touch*, stage::Event*) {
            ball->setPosition(ball->getPosition() + stage::Vec2{10, 0});
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, ball);
        auto* keyboard = stage::EventListenerKeyboard::create();
        keyboard->onKeyPressed = [keys](stage::EventKeyboard::KeyCode, stage::Event*) {
            if (keys)
                keys->push_back("pressed");
        };
        // The end comes on release and not on press. A key that was only pressed would therefore
        // never satisfy `expect ended`.
        keyboard->onKeyReleased = [keys](stage::EventKeyboard::KeyCode code, stage::Event*) {
            if (keys)
                keys->push_back("released");
            if (code == stage::EventKeyboard::KeyCode::KEY_BACK)
                stage::Director::getInstance()->end();
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, layer);
        return layer;
    }
};

// Builds a new scene on every call, so each run starts with the ball at 100,100 again.
stage::Scene* ballScene(std::vector<std::string>* keys = nullptr)
{
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(BallLayer::create(keys));
    return scene;
}

class ScriptRun : public ScriptTest {
protected:
    // The scene is passed as a function because it can only be made once the stage is up. These
    // runs record no keys.
    ScriptResult runOnBall(const std::string& script) { return run(script, [] { return ballScene(); }); }
};

TEST_F(ScriptRun, ExitsZeroWhenEveryCheckPassedAndOneWhenOneFailed)
{
    // The tap moves the ball from 100 to 110, then expect and until count one pass each. The tap
    // itself is not a check and adds nothing to the totals.
    const ScriptResult passing = runOnBall("tap ball\nexpect position ball 110,100\nuntil visible ball\n");
    EXPECT_EQ(passing.exitCode, kScriptPassed);
    EXPECT_EQ(passing.output, "2 passed, 0 failed\n");

    // A failed check does not stop the run: the checks after it still count.
    const ScriptResult failing = runOnBall("expect position ball 110,100\ntap ball\nexpect position ball 110,100\n");
    EXPECT_EQ(failing.exitCode, kScriptFailed);
    EXPECT_EQ(failing.output, "test.fest:1: expect position ball 110,100: found \"ball\" at 100,100\n"
                              "1 passed, 1 failed\n");

    // A script without checks has nothing that failed, so it passes.
    const ScriptResult empty = runOnBall("# nothing to do\n");
    EXPECT_EQ(empty.exitCode, kScriptPassed);
    EXPECT_EQ(empty.output, "0 passed, 0 failed\n");
}

TEST_F(ScriptRun, AMalformedLineStopsTheRunThereAfterTheLinesBeforeItRan)
{
    const ScriptResult result = runOnBall("expect visible ball\n"
                                          "\n"
                                          "tap ball\n"
                                          "tapp ball   # a typo\n"
                                          "tap ball\n"
                                          "expect ended\n");
    EXPECT_EQ(result.exitCode, kScriptFailed);
    EXPECT_EQ(result.output, "test.fest:4: tapp ball: malformed: unknown command \"tapp\"\n"
                             "1 passed, 0 failed\n");
}

TEST_F(ScriptRun, ACommandThatCannotBeCarriedOutStopsTheRun)
{
    // A command that finds no target is not counted as a failed check: the total stays at 0 failed
    // while the exit code reports failure. The false `expect ended` after it would have raised
    // that count had the run gone on.
    const ScriptResult result = runOnBall("tap btn_play\nexpect ended\n");
    EXPECT_EQ(result.exitCode, kScriptFailed);
    EXPECT_EQ(result.output, "test.fest:1: tap btn_play: cannot be carried out: no visible node named \"btn_play\"\n"
                             "0 passed, 0 failed\n");

    // The ball exists, so it is the drag's destination that cannot be found. Pictures are looked
    // up among visible sprites, which the ball scene does not have.
    const ScriptResult picture = runOnBall("drag ball to picture \"missing.png\"\n");
    EXPECT_EQ(picture.output, "test.fest:1: drag ball to picture \"missing.png\": cannot be carried out: no visible "
                              "sprite shows the picture \"missing.png\"\n"
                              "0 passed, 0 failed\n");
}

TEST_F(ScriptRun, AnApplicationThatDoesNotStartFailsTheRun)
{
    // The starter's false means that the launch failed. No line was reached, so the message
    // carries the script's name without a line number, and the closing totals are still printed.
    EngineHost refusing([](stage::testkit::HeadlessStage&) { return false; });
    const ScriptResult result = run("expect ended\n", refusing);
    EXPECT_EQ(result.exitCode, kScriptFailed);
    EXPECT_EQ(result.output, "test.fest: the application did not start\n0 passed, 0 failed\n");
}

TEST_F(ScriptRun, ReadsScriptFilesAndExitsTwoWhenOneCannotBeRead)
{
    EngineHost host(showing([] { return ballScene(); }));
    const std::string path = (assetFolder() / "ball.fest").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the run reads it.
    std::ofstream(path) << "tap ball\nexpect position ball 110,100\n";
    std::ostringstream out;
    EXPECT_EQ(runScriptFile(path, options(), host, out), kScriptPassed);
    EXPECT_EQ(out.str(), "1 passed, 0 failed\n");

    // A missing file and a folder are refused alike. No run takes place, so the output has no
    // totals line.
    for (const std::string& unreadable : {(assetFolder() / "missing.fest").string(), assetFolder().string()}) {
        std::ostringstream refused;
        EXPECT_EQ(runScriptFile(unreadable, options(), host, refused), kScriptUnreadable);
        EXPECT_EQ(refused.str(), unreadable + ": cannot read the script\n");
    }
}

TEST_F(ScriptRun, TheBackKeyIsPressedAndReleasedAndCanEndTheApplication)
{
    std::vector<std::string> keys;
    // Two checks pass, one before the key and one after it. The wait and the tap come after the
    // application has ended and must neither hang nor add a line saying that they cannot be
    // carried out.
    const ScriptResult result = run("expect not ended\nkey back\nexpect ended\nwait 1\ntap ball\n",
                                    [&] { return ballScene(&keys); });
    EXPECT_EQ(result.output, "2 passed, 0 failed\n");
    EXPECT_EQ(keys, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(ScriptRun, PrintsTheTreeTheStoreAndTheFiles)
{
    // The picture is put in the data folder before the run, so that `print files` has a file in a
    // subfolder to list.
    std::filesystem::create_directories(dataFolder() / "FestoriaPhoto");
    writePng(dataFolder() / "FestoriaPhoto" / "one.png", 1, 1);
    const ScriptResult result = runOnBall("print store\n"
                                          "set store level = 2\n"
                                          "set store name = \"Ann\"\n"
                                          "print store\n"
                                          "print tree\n"
                                          "print files\n");
    EXPECT_EQ(result.exitCode, kScriptPassed);
    // Sizes are read from the disk after the run and not written into the test, because they
    // depend on how the PNG and the JSON are encoded.
    const auto size = [&](const std::string& name) {
        return std::to_string(std::filesystem::file_size(dataFolder() / name));
    };
    // The first print comes before the store is set and has its own text for the empty case. Tree
    // lines are indented by two more blanks per level, and a node without a name shows only its
    // class. UserDefault.json is listed because the values set above have reached the disk by
    // then. Printing is not a check, so the totals stay at zero.
    EXPECT_EQ(result.output, "test.fest:1: print store\n"
                             "  (the store is empty)\n"
                             "test.fest:4: print store\n"
                             "  level (integer) = 2\n"
                             "  name (string) = Ann\n"
                             "test.fest:5: print tree\n"
                             "  Scene at 0,0 size 320x480\n"
                             "    BallLayer at 0,0 size 320x480\n"
                             "      Node \"ball\" at 100,100 size 20x20\n"
                             "test.fest:6: print files\n"
                             "  FestoriaPhoto/one.png (" + size("FestoriaPhoto/one.png") + " bytes)\n"
                             "  UserDefault.json (" + size("UserDefault.json") + " bytes)\n"
                             "0 passed, 0 failed\n");
}

TEST_F(ScriptRun, ShotsAreFramesSavedAsPngInTheShotsFolder)
{
    // The second name has no extension and is saved as second.png, while first.png does not get
    // another one.
    const ScriptResult result = runOnBall("shot first.png\nshot second\n");
    EXPECT_EQ(result.output, "0 passed, 0 failed\n");
    for (const char* name : {"first.png", "second.png"}) {
        const auto image = stage::Image::load((shotsFolder() / name).string());
        // The image is dereferenced below, so a missing or unreadable file ends the test here.
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width(), kWidth);
        EXPECT_EQ(image->height(), kHeight);
    }
}

TEST_F(ScriptRun, ServiceAnswersGoToTheHostInOrder)
{
    const ScriptResult result = runOnBall("services album fail\nservices ads late 2\nservices permission grant\n");
    EXPECT_EQ(result.exitCode, kScriptPassed);
    // The answers are of different types in one list, so comparing the lists checks the kind, the
    // value and the order together. They were copied from the host before it was destroyed.
    const std::vector<ServiceChoice> expected = {AlbumAnswer::Fail, AdsAnswer{AdsAnswer::Mode::Late, 2},
                                                 PermissionAnswer::Grant};
    EXPECT_EQ(serviceAnswers(), expected);
}

// A host that starts scenes normally but refuses every service choice. The reason it writes to
// whyNot is what the run prints after "cannot be carried out: ".
class NoServicesHost : public EngineHost {
public:
    using EngineHost::EngineHost;
    bool answerServices(const ServiceChoice&, std::string& whyNot) override
    {
        whyNot = "this build has no advertising";
        return false;
    }
};

TEST_F(ScriptRun, AServiceAnswerTheHostRefusesStopsTheRun)
{
    // The host is the test's own, so this goes through the run overload that does not collect
    // service answers.
    NoServicesHost host(showing([] { return ballScene(); }));
    const ScriptResult result = run("services ads show 3\nexpect ended\n", host);
    EXPECT_EQ(result.exitCode, kScriptFailed);
    EXPECT_EQ(result.output, "test.fest:1: services ads show 3: cannot be carried out: this build has no advertising\n"
                             "0 passed, 0 failed\n");
}

}  // namespace
}  // namespace festoria::script::testing
