// The question box on the frame clock over a step scene, with its layouts read from JSON: the
// answers of its buttons, silence during "in" and "out", the back key closing only the dialog,
// and the callback after removal.

#include "MyDialog.h"

#include "BaseStepLayer.h"
#include "support/RecordedAudio.h"
#include "support/TestAssets.h"

#include "scene/Scene.h"
#include "testkit/HeadlessStage.h"
#include "ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using stage::testkit::HeadlessStage;
using stage::testkit::StageOptions;

namespace {

// "in" and "out" last 30 frames each and fade the box, which leaves its buttons where they are.
constexpr const char* kTimeline = R"("timeline": {"fps": 60, "duration": 60,
    "animations": [{"name": "in", "start": 0, "end": 30}, {"name": "out", "start": 30, "end": 60}],
    "tracks": [{"node": "popup_bg", "property": "opacity",
                "keyframes": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255}, {"frame": 60, "value": 0}]}]})";

// Both arguments are pasted, joined by a comma, into the child list of popup_bg, so each must be
// valid JSON and not empty: an empty one would leave a stray comma. Several buttons may come in
// one string if commas part them, as in kYesNoButtons. The showAudio node stands beside popup_bg,
// not in it.
std::string dialogLayout(const std::string& label, const std::string& buttons)
{
    return R"({"version": 1, "root": {"type": "Node", "name": "root", "size": [640, 960], "children": [
      {"type": "ImageView", "name": "popup_bg", "picture": "pop_bg.png", "position": [320, 480], "children": [)" +
           label + "," + buttons + R"(]},
      {"name": "showAudio", "children": [{"name": "Audio", "audio": {"file": "sound/pop_in.wav"}}]}
    ]}, )" + kTimeline + "}";
}

constexpr const char* kYesNoButtons = R"(
    {"type": "Button", "name": "btn_yes", "normal": "btn.png", "position": [100, 40]},
    {"type": "Button", "name": "btn_no", "normal": "btn.png", "position": [300, 40]},
    {"type": "Button", "name": "btn_close", "normal": "btn.png", "position": [380, 260]})";
constexpr const char* kOkButton = R"({"type": "Button", "name": "btn_ok", "normal": "btn.png", "position": [200, 40]})";

// Length of "in" (frames 0 to 30) and also of "out" (30 to 60) in kTimeline. The tests step by
// this number, so it must change together with the timeline.
constexpr int kAnimationFrames = 30;

StageOptions smallFrame()
{
    StageOptions options;
    options.frame = {320, 480};
    return options;
}

// A step scene (the back key asks keyBack) with the dialog added to it.
class MyDialogTest : public testing::Test {
protected:
    MyDialogTest()
    {
        assets.addPicture("btn.png", 40, 40);
        assets.addPicture("pop_bg.png", 400, 300);
        assets.addPicture("hand.png", 30, 30);
        assets.addSound("sound/pop_in.wav", 0.3);
        // The two layouts differ in the label's type as well as in the buttons, so both ways of
        // filling pop_Text get covered: a bitmap font label here, a plain Text in the one-button
        // box.
        assets.addText(MyDialog::twoBtnPath, dialogLayout(R"({"type": "TextBMFont", "name": "pop_Text"})", kYesNoButtons));
        assets.addText(MyDialog::oneBtnPath, dialogLayout(R"({"type": "Text", "name": "pop_Text"})", kOkButton));

        // keyBack is static and outlives the fixture. savedKeyBack is still empty here, so the
        // swap stores the earlier handler in it and leaves keyBack empty until the next statement
        // fills it.
        std::swap(BaseStepLayer::keyBack, savedKeyBack);
        BaseStepLayer::keyBack = [this] {
            ++sceneAsked;
            return true;
        };
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(stage::makeAutoreleased<BaseStepLayer>());
        stage.run(scene);
        stage.step();
    }
    // The handler set in the constructor captures this, so it has to be replaced before the
    // fixture's members are destroyed.
    ~MyDialogTest() override { BaseStepLayer::keyBack = std::move(savedKeyBack); }

    struct Answer {
        int result;
        // Whether the dialog had already lost its parent at the moment the callback ran.
        bool removed;
    };

    // Adds a new dialog to the running scene; the answers it calls back with are written down.
    MyDialog* open(const std::string& layout)
    {
        // The result is used without a null check, so the layout must be one that the constructor
        // registered.
        MyDialog* dialog = MyDialog::create("Start over?", layout);
        dialog->callback = [this](MyDialog* closed, int result) {
            answers.push_back({result, closed->getParent() == nullptr});
        };
        stage.currentScene()->addChild(dialog);
        return dialog;
    }

    std::vector<int> results() const
    {
        std::vector<int> values;
        for (const Answer& answer : answers)
            values.push_back(answer.result);
        return values;
    }

    TestAssets assets;
    // Members are built in the order of declaration and destroyed in reverse, so the assets exist
    // before the stage and outlast it.
    HeadlessStage stage{smallFrame()};
    RecordedAudio audio;
    std::function<bool()> savedKeyBack;
    int sceneAsked = 0;
    std::vector<Answer> answers;
};

TEST_F(MyDialogTest, EachButtonClosesWithItsAnswerAndCallsBackAfterRemoval)
{
    struct Case {
        std::string layout, button;
        int result;
    };
    const Case cases[] = {
        {MyDialog::twoBtnPath, "btn_yes", 0},
        {MyDialog::twoBtnPath, "btn_no", 1},
        {MyDialog::twoBtnPath, "btn_close", 1},
        {MyDialog::oneBtnPath, "btn_ok", 0},
    };
    // All cases share one running scene, so the answers and recorded sounds of the case before are
    // cleared first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        answers.clear();
        audio.backend().clear();
        MyDialog* dialog = open(c.layout);
        EXPECT_EQ(dialog->getLocalZOrder(), 600);
        // No frame has been stepped since the dialog was added: its sound is expected at once, and
        // exactly once.
        ASSERT_EQ(audio.backend().records().size(), 1u);
        EXPECT_EQ(audio.backend().records()[0].path, "sound/pop_in.wav");

        stage.step(kAnimationFrames);
        stage.touchDown(0, c.button);
        stage.step(3);
        stage.touchUp(0, c.button);
        // The answer is fixed as soon as the finger lifts, while the callback waits for the end of
        // "out".
        EXPECT_EQ(dialog->result, c.result);
        // After 29 of the 30 frames the dialog must still be in the scene and silent; the single
        // step further down is the 30th, which removes it and delivers the answer.
        stage.step(kAnimationFrames - 1);
        EXPECT_TRUE(answers.empty());
        EXPECT_NE(dialog->getParent(), nullptr);
        stage.step(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].result, c.result);
        EXPECT_TRUE(answers[0].removed);
        // Another full animation length shows that the callback does not come a second time.
        stage.step(kAnimationFrames);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(MyDialogTest, ButtonsAreSilentWhileTheDialogComesInAndGoesOut)
{
    MyDialog* dialog = open(MyDialog::twoBtnPath);
    stage.step(5);
    stage.tap("btn_yes");
    // With the 5 frames before the tap this passes the end of "in", so a tap that had been
    // accepted or merely postponed would show up in the checks below.
    stage.step(kAnimationFrames);
    EXPECT_EQ(dialog->result, MyDialog::kNoResult);
    EXPECT_NE(dialog->getParent(), nullptr);

    stage.tap("btn_no", 1);
    stage.step(5);
    stage.tap("btn_yes", 1);  // during "out"
    stage.step(kAnimationFrames);
    // One entry with 1 means that the late "btn_yes" neither replaced the answer nor added a 0.
    // The recorded answers are read here because the dialog has been removed by now.
    EXPECT_EQ(results(), std::vector<int>{1});
}

TEST_F(MyDialogTest, TheBackKeyClosesOnlyTheDialogAndNothingWhileItComesIn)
{
    MyDialog* dialog = open(MyDialog::twoBtnPath);
    stage.step(5);
    stage.pressBack();  // during "in": neither the dialog nor the scene below
    EXPECT_EQ(sceneAsked, 0);
    stage.step(kAnimationFrames);
    EXPECT_EQ(dialog->result, MyDialog::kNoResult);
    EXPECT_NE(dialog->getParent(), nullptr);

    // "in" is over after 5 + 30 frames, so this press counts. It gives 1, the same answer as
    // btn_no and btn_close, and the result is there without another frame.
    stage.pressBack();
    EXPECT_EQ(dialog->result, 1);
    stage.step(5);
    stage.pressBack();  // during "out"
    stage.step(kAnimationFrames);
    EXPECT_EQ(results(), std::vector<int>{1});
    // Still zero after three presses: the dialog keeps the key from the scene even when it does
    // not act on it itself.
    EXPECT_EQ(sceneAsked, 0);

    stage.pressBack();  // the dialog has gone: the scene hears the key again
    EXPECT_EQ(sceneAsked, 1);
}

TEST_F(MyDialogTest, TheQuestionFillsABitmapLabelsBoxOrAPlainLabel)
{
    MyDialog* yesNo = open(MyDialog::twoBtnPath);
    auto* bitmap = dynamic_cast<stage::ui::TextBMFont*>(yesNo->getNodeByName(MyDialog::lableName));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getString(), "Start over?");
    // The layout gives pop_Text no size or alignment, so these values must come from the dialog.
    // The plain label below keeps an area of 0 x 0.
    EXPECT_EQ(bitmap->getTextAreaSize(), stage::Size(380, 130));
    EXPECT_EQ(bitmap->getTextHorizontalAlignment(), stage::TextHAlignment::CENTER);
    EXPECT_EQ(bitmap->getTextVerticalAlignment(), stage::TextVAlignment::CENTER);
    EXPECT_EQ(yesNo->background, yesNo->getNodeByName(MyDialog::bgName));

    MyDialog* ok = open(MyDialog::oneBtnPath);
    auto* plain = dynamic_cast<stage::ui::Text*>(ok->getNodeByName(MyDialog::lableName));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getString(), "Start over?");
    EXPECT_EQ(plain->getTextAreaSize(), stage::Size(0, 0));
}

TEST_F(MyDialogTest, ADialogWhoseLayoutCannotBeReadIsNotMade)
{
    // Nothing is registered under this path. create is called directly because open would
    // dereference the null result.
    EXPECT_EQ(MyDialog::create("Start over?", "popLayer/missing.csb"), nullptr);
}

}  // namespace
