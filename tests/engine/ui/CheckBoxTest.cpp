// Check boxes: the order of the touch callback, the flip and the selected callback; what shows in
// each state.

#include "UiTestSupport.h"

#include "scene/Sprite.h"
#include "ui/CheckBox.h"

namespace stage::uitest {
namespace {

using ui::CheckBox;

// Checks how a check box reacts to touches and which of its five sprites show in each state. SetUp
// writes the pictures, and addBox places a box with two listeners, one for touches and one for the
// selection, that write to a shared log. The touch tests compare that log to pin down the order of
// events. The look tests set a state from a table and collect the names of the visible sprites.
class CheckBoxTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        writePicture("box.png", 60, 60, kRed);
        writePicture("box_down.png", 60, 60, kYellow);
        writePicture("cross.png", 40, 40, kGreen);
        writePicture("box_off.png", 60, 60, kBlue);
    }

    CheckBox* addBox(const std::string& crossDisabled = "")
    {
        CheckBox* box = CheckBox::create("box.png", "box_down.png", "cross.png", "box_off.png", crossDisabled);
        box->setPosition(200, 200);
        scene->addChild(box);
        // Both listeners read isSelected at the moment they are called, so an entry tells on which
        // side of the flip it was made.
        box->addTouchEventListener([this, box](Ref*, TouchType type) {
            log.push_back(std::string(nameOf(type)) + (box->isSelected() ? " selected" : " unselected"));
        });
        box->addEventListener([this, box](Ref* sender, CheckBox::EventType type) {
            EXPECT_EQ(sender, box);
            log.push_back(std::string(type == CheckBox::EventType::SELECTED ? "SELECTED" : "UNSELECTED") +
                          (box->isSelected() ? " selected" : " unselected"));
        });
        return box;
    }

    // One list for both listeners, so that it also holds their order relative to each other.
    std::vector<std::string> log;
};

TEST_F(CheckBoxTest, TouchEndedComesBeforeTheFlipAndTheSelectedCallbackAfter)
{
    CheckBox* box = addBox();
    stage->tap(Vec2{200, 200});
    // The release is reported while the box still has its old state; then it flips, and the
    // selected callback already sees the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN unselected", "ENDED unselected", "SELECTED selected"}));
    EXPECT_TRUE(box->isSelected());

    log.clear();
    stage->tap(Vec2{200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN selected", "ENDED selected", "UNSELECTED unselected"}));
    EXPECT_FALSE(box->isSelected());
}

TEST_F(CheckBoxTest, OnlyAReleaseInsideFlips)
{
    CheckBox* box = addBox();
    stage->touchDown(0, Vec2{200, 200});
    // 100 units away is outside the 60 wide box: the touch ends as CANCELED, with neither a flip
    // nor a selected callback.
    stage->touchUp(0, Vec2{300, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"BEGAN unselected", "CANCELED unselected"}));
    EXPECT_FALSE(box->isSelected());

    log.clear();
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(log.empty()) << "setSelected calls nothing";
}

struct LookCase {
    const char* what;
    bool selected, held, bright;
    bool withCrossDisabled;
    std::vector<std::string> shown;  // pictures that show, background first
    // GoogleTest finds this through argument-dependent lookup and prints the name instead of the
    // raw bytes of the case.
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.what; }
};

class CheckBoxLookTest : public CheckBoxTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CheckBoxLookTest, ShowsThePicturesOfItsState)
{
    const LookCase& c = GetParam();
    // Both crosses then use the same file, so the resource name cannot tell them apart; the loop
    // below marks the disabled one with "(off)".
    CheckBox* box = addBox(c.withCrossDisabled ? "cross.png" : "");
    box->setSelected(c.selected);
    box->setBright(c.bright);
    // The finger stays down, since the look while held is what gets compared.
    if (c.held)
        stage->touchDown(0, Vec2{200, 200});

    std::vector<std::string> shown;
    // The order of this list is the order the table expects, backgrounds before crosses.
    for (Sprite* sprite : {box->getRendererBackground(), box->getRendererBackgroundSelected(),
                           box->getRendererBackgroundDisabled(), box->getRendererFrontCross(),
                           box->getRendererFrontCrossDisabled()})
        if (sprite->isVisible())
            shown.push_back(sprite->getResourceName() + (sprite == box->getRendererFrontCrossDisabled() ? " (off)" : ""));
    EXPECT_EQ(shown, c.shown);
}

// The backgrounds replace one another, while the cross is added on top when selected. A disabled
// box without a disabled cross keeps the normal one; the names here do not show its tint, which
// the next test checks.
INSTANTIATE_TEST_SUITE_P(
    States, CheckBoxLookTest,
    ::testing::Values(LookCase{"normal", false, false, true, false, {"box.png"}},
                      LookCase{"selected", true, false, true, false, {"box.png", "cross.png"}},
                      LookCase{"held", false, true, true, false, {"box_down.png"}},
                      LookCase{"disabled", false, false, false, false, {"box_off.png"}},
                      LookCase{"disabled selected, grey cross", true, false, false, false, {"box_off.png", "cross.png"}},
                      LookCase{"disabled selected, own cross", true, false, false, true,
                               {"box_off.png", "cross.png (off)"}}),
    CaseName());

TEST_F(CheckBoxTest, WithoutADisabledBackgroundTheNormalOneIsTintedGrey)
{
    // With no pressed or disabled pictures, disabling has to recolour both the background and the
    // cross.
    CheckBox* box = CheckBox::create("box.png", "", "cross.png", "", "");
    scene->addChild(box);
    box->setSelected(true);
    box->setEnabled(false);
    EXPECT_TRUE(box->getRendererBackground()->isVisible());
    EXPECT_EQ(box->getRendererBackground()->getColor(), Color3B::GRAY);
    EXPECT_EQ(box->getRendererFrontCross()->getColor(), Color3B::GRAY);
    // The 60 × 60 background gives the size, not the 40 × 40 cross.
    EXPECT_EQ(box->getContentSize(), (Size{60, 60}));
}

}  // namespace
}  // namespace stage::uitest
