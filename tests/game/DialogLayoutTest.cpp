// The dialog layouts of the built pack: every node the question box looks for, and the question
// box itself opened from them, popping in with a bounce, answered, shrinking out.

#include "MyDialog.h"
#include "support/FakePlatformServices.h"
#include "support/RecordedAudio.h"

#include "io/FileUtils.h"
#include "layout/ActionTimeline.h"
#include "layout/AudioComponent.h"
#include "layout/LayoutReader.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "testkit/HeadlessStage.h"
#include "ui/Button.h"
#include "ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A 9:16 portrait frame. It is a function so that the stage member below can be built from it in
// its initialiser.
stage::testkit::StageOptions phoneFrame()
{
    stage::testkit::StageOptions options;
    options.frame = {540, 960};
    options.widenToFrame = true;
    return options;
}

class DialogLayoutTest : public testing::Test {
protected:
    DialogLayoutTest()
    {
        stage::FileUtils::getInstance().setAssetRoot(FESTORIA_RESOURCES);
        stage::FileUtils::getInstance().setSearchPaths({"artbase/", "android/"});
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(stage::LayerColor::create({230, 245, 255, 255}));
        // The scene comes on only with the following step. The answer test adds its dialog to the
        // running scene, so this step must be done before any test body starts.
        stage.run(scene);
        stage.step();
    }
    ~DialogLayoutTest() override { stage::FileUtils::getInstance().setAssetRoot(previousRoot); }

    // Members are initialised before the constructor body runs, so this holds the root from before
    // the fixture changed it, and the destructor can put it back.
    std::string previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    FakePlatformServices services;
    stage::testkit::HeadlessStage stage{phoneFrame()};
    RecordedAudio audio;
};

// Holds the addresses of the static strings of MyDialog, not copies; the names are read when the
// test body dereferences them.
struct DialogKind {
    const std::string* layout;
    std::vector<const std::string*> buttons;
};

class DialogContractTest : public DialogLayoutTest, public testing::WithParamInterface<DialogKind> {};

TEST_P(DialogContractTest, HasEveryNodeAndBothAnimations)
{
    const DialogKind& kind = GetParam();
    // Reads the layout without making a dialog from it, so a missing node is reported by name here
    // and not as a failure somewhere inside MyDialog.
    stage::LayoutReader::Layout layout = stage::LayoutReader::createLayout(*kind.layout);
    ASSERT_NE(layout.root, nullptr) << *kind.layout;

    auto* card = dynamic_cast<stage::ui::Widget*>(layout.root->findNodeByName(MyDialog::bgName));
    ASSERT_NE(card, nullptr);
    EXPECT_GT(card->getContentSize().width, 0);
    auto* question = dynamic_cast<stage::ui::TextBMFont*>(layout.root->findNodeByName(MyDialog::lableName));
    ASSERT_NE(question, nullptr);
    // The text and the buttons must be direct children of the card, not just somewhere in the
    // layout. For the buttons the position check below depends on it.
    EXPECT_EQ(question->getParent(), card);
    EXPECT_FALSE(question->getFntFile().empty());

    // The card's area in its own coordinates, starting at zero. A button's position is relative to
    // its parent, so the two can be compared only because the parent was checked to be the card.
    const stage::Rect cardArea{{0, 0}, card->getContentSize()};
    for (const std::string* name : kind.buttons) {
        auto* button = dynamic_cast<stage::ui::Button*>(layout.root->findNodeByName(*name));
        ASSERT_NE(button, nullptr) << *name;
        EXPECT_EQ(button->getParent(), card) << *name;
        ASSERT_NE(button->getRendererNormal(), nullptr) << *name;
        // A width above 40 points stands for a loaded picture. The next check tests only the
        // button's position point, so a button may still reach over the card's edge.
        EXPECT_GT(button->getContentSize().width, 40) << *name << " has no picture";
        EXPECT_TRUE(cardArea.containsPoint(button->getPosition())) << *name << " is off the card";
    }

    stage::Node* showAudio = layout.root->findNodeByName("showAudio");
    ASSERT_NE(showAudio, nullptr);
    stage::Node* audioNode = showAudio->getChildByName("Audio");
    ASSERT_NE(audioNode, nullptr);
    stage::AudioComponent* sound = stage::AudioComponent::find(audioNode);
    ASSERT_NE(sound, nullptr);
    // Resolved through the asset root and search paths set by the fixture, so the sound named by
    // the layout must really be in the built pack.
    EXPECT_TRUE(stage::FileUtils::getInstance().isFileExist(sound->getFile())) << sound->getFile();

    ASSERT_NE(layout.timeline, nullptr);
    // The names are fixed by contract with the dialog's code: the layout needs one animation for
    // coming in and one for going out.
    EXPECT_TRUE(layout.timeline->hasAnimation("in"));
    EXPECT_TRUE(layout.timeline->hasAnimation("out"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DialogContractTest,
                         testing::Values(DialogKind{&MyDialog::twoBtnPath, {&MyDialog::yesName, &MyDialog::noName}},
                                         DialogKind{&MyDialog::oneBtnPath, {&MyDialog::okName, &MyDialog::closeName}}));

struct Answer {
    const std::string* layout;
    const std::string* button;
    // OK gives the same result as yes, and close the same as no, so a caller can treat both boxes
    // alike.
    int result;
};

void PrintTo(const Answer& answer, std::ostream* out) { *out << *answer.layout << " " << *answer.button; }

class DialogAnswerTest : public DialogLayoutTest, public testing::WithParamInterface<Answer> {};

// Opened from the real layout: pops in with a bounce, takes the answer, shrinks away and calls back.
TEST_P(DialogAnswerTest, PopsInIsAnsweredAndShrinksOut)
{
    const Answer& answer = GetParam();
    MyDialog* dialog = MyDialog::create("Do you want to start over with a new game?", *answer.layout);
    ASSERT_NE(dialog, nullptr);
    std::vector<int> results;
    // Set before the dialog joins the scene. It collects into a list rather than a single value,
    // so that a second call would be noticed as well.
    dialog->callback = [&](MyDialog*, int result) { results.push_back(result); };
    stage.director().getRunningScene()->addChild(dialog);
    ASSERT_NE(dialog->background, nullptr);

    std::vector<float> inScales;
    // Half a second of frames, with the scale noted after each. The whole curve is needed: it
    // starts below 0.6, overshoots 1.02 for the bounce and must end at exactly 1, which the last
    // value alone could not show.
    for (int frame = 0; frame < 30; ++frame) {
        stage.step();
        inScales.push_back(dialog->background->getScale());
    }
    EXPECT_LT(inScales.front(), 0.6f);
    EXPECT_GT(*std::max_element(inScales.begin(), inScales.end()), 1.02f) << "no bounce";
    EXPECT_FLOAT_EQ(inScales.back(), 1.0f);
    EXPECT_EQ(dialog->background->getOpacity(), 255);
    EXPECT_TRUE(std::any_of(audio.backend().records().begin(), audio.backend().records().end(),
                            [](const stage::AudioRecord& record) {
                                return record.kind == stage::AudioCall::PlayEffect &&
                                       record.path == "sound/general/popup_show.mp3";
                            }));

    // The answered dialog leaves its parent during the loop below. This reference keeps it and its
    // background alive, so that both can still be read afterwards.
    stage::RefPtr<MyDialog> keep(dialog);
    stage.tap(*answer.button);
    // Starts at the resting scale and keeps the lowest value seen, so the shrink is caught at
    // whichever frame it goes deepest.
    float smallest = 1;
    for (int frame = 0; frame < 30; ++frame) {
        stage.step();
        smallest = std::min(smallest, dialog->background->getScale());
    }
    // Comparing the whole list checks two things: the callback ran exactly once, and with the
    // expected result.
    EXPECT_EQ(results, std::vector<int>{answer.result});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_LT(smallest, 0.4f) << "no shrink";
    EXPECT_EQ(dialog->background->getOpacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialogAnswerTest,
                         testing::Values(Answer{&MyDialog::twoBtnPath, &MyDialog::yesName, MyDialog::kResultYes},
                                         Answer{&MyDialog::twoBtnPath, &MyDialog::noName, MyDialog::kResultNo},
                                         Answer{&MyDialog::oneBtnPath, &MyDialog::okName, MyDialog::kResultYes},
                                         Answer{&MyDialog::oneBtnPath, &MyDialog::closeName, MyDialog::kResultNo}));

// The longest question of the yes/no box, the longest message of the OK box.
TEST_F(DialogLayoutTest, TheLongestTextsFitTheirTextArea)
{
    // Each text is paired with the layout it is shown in. A longer text added to the game belongs
    // here, or its fit goes unchecked.
    const std::pair<const std::string*, std::string> texts[] = {
        {&MyDialog::twoBtnPath, "Do you want to start over with a new game?"},
        {&MyDialog::oneBtnPath, "Failed, Please enable photo access in Privacy Setting!"},
    };
    for (const auto& [layout, text] : texts) {
        // The dialog is never added to the scene; its label can be measured without being shown.
        MyDialog* dialog = MyDialog::create(text, *layout);
        ASSERT_NE(dialog, nullptr);
        auto* question = dynamic_cast<stage::ui::TextBMFont*>(dialog->getNodeByName(MyDialog::lableName));
        ASSERT_NE(question, nullptr);
        // Pins the text area of both layouts. The height of 130 is used again as the limit below,
        // so the two have to change together.
        EXPECT_EQ(question->getTextAreaSize(), (stage::Size{380, 130}));
        stage::Label* label = question->getLabel();
        ASSERT_NE(label, nullptr) << "the font does not load";
        // Measures the height after line wrapping. With a line height of 40, for instance, three
        // lines take 120 and fit, while a fourth would need 160 and fail.
        EXPECT_LE(label->getStringNumLines() * label->getLineHeight(), 130) << text;
    }
}

}  // namespace
