// The cake step's layouts and pictures fit the places the cake scenes put things: every node the
// scenes look up, tiers that stack into one cake, designs that fill their slot, preset cream on
// the tier of its place, toppers standing on the top tier, figures standing on the tray or
// sitting on the base cake, and the spread and drop areas on the cake.

#include "CakeStage.h"

#include "layout/ActionTimeline.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/PageView.h"

#include <algorithm>
#include <set>
#include <vector>

using namespace cakeart;

namespace {

enum class Kind { Node, Sprite, Button, CheckBox, PageView, ImageView };

struct Expected {
    const char* name;
    Kind kind;
    bool visible;
    const char* parent = nullptr;  // the stand or the tab container, where it matters
};

bool hasKind(stage::Node* node, Kind kind)
{
    switch (kind) {
    case Kind::Node: return true;
    case Kind::Sprite: return dynamic_cast<stage::Sprite*>(node) != nullptr;
    case Kind::Button: return dynamic_cast<stage::ui::Button*>(node) != nullptr;
    case Kind::CheckBox: return dynamic_cast<stage::ui::CheckBox*>(node) != nullptr;
    case Kind::PageView: return dynamic_cast<stage::ui::PageView*>(node) != nullptr;
    case Kind::ImageView: return dynamic_cast<stage::ui::ImageView*>(node) != nullptr;
    }
    return false;
}

struct LayoutCase {
    const char* file;
    std::vector<Expected> nodes;
    std::vector<std::string> tabs;  // the first children of "dec_board0", in order
};

std::vector<Expected> tieredStandNodes()
{
    std::vector<Expected> nodes{{"finger", Kind::Sprite, false},           {"eatContainer", Kind::Node, false},
                                {"tray_big", Kind::Sprite, true, "eatContainer"},
                                {"cake_topper", Kind::Node, false, "eatContainer"},
                                {"cake_topper_0", Kind::Node, false, "eatContainer"},
                                {"cake_topper_1", Kind::Node, false, "eatContainer"},
                                {"move_limit", Kind::Node, true},           {"dec_board0", Kind::Node, true},
                                {"cake", Kind::CheckBox, false, "dec_board0"},
                                {"icon_bg", Kind::ImageView, false},       {"btn_reset", Kind::Button, false},
                                {"btn_next", Kind::Button, false},         {"bg", Kind::Sprite, true}};
    static const char* const pieces[] = {"cake0", "cake1", "cake2", "cake3", "cake4"};
    static const char* const slots[] = {"cake0_1", "cake1_1", "cake2_1", "cake3_1", "cake4_1"};
    for (int t = 0; t < kTiers; ++t) {
        nodes.push_back({pieces[t], Kind::Sprite, true, "eatContainer"});
        nodes.push_back({slots[t], Kind::Sprite, false, "eatContainer"});
    }
    return nodes;
}

const LayoutCase kLayouts[] = {
    {"ChooseCakeLayer.csb",
     {{"finger", Kind::Sprite, false}, {"PageView", Kind::PageView, true}, {"0", Kind::Button, false},
      {"1", Kind::Button, false}, {"title", Kind::Node, true}, {"light", Kind::Sprite, false}, {"bg", Kind::Sprite, true}},
     {}},
    {"CakeDecLayer.csb", tieredStandNodes(), {"cake", "toppers", "cream", "tray"}},
    {"PersonCakeDecLayer.csb",
     {{"finger", Kind::Sprite, false}, {"eatContainer", Kind::Node, true},
      {"cake_in", Kind::Sprite, false, "eatContainer"}, {"tray_big", Kind::Sprite, false, "eatContainer"},
      {"move_limit", Kind::Node, true}, {"dec_board0", Kind::Node, true}, {"cake", Kind::CheckBox, false, "dec_board0"},
      {"cream", Kind::CheckBox, false, "dec_board0"}, {"icon_bg", Kind::ImageView, false},
      {"btn_reset", Kind::Button, false}, {"btn_next", Kind::Button, false}, {"bg", Kind::Sprite, true}},
     {"cake-topping", "toppers", "tray", "cake", "cream"}},
};

class CakeLayoutTest : public CakeStage, public testing::WithParamInterface<LayoutCase> {};

TEST_P(CakeLayoutTest, HoldsEveryNodeTheSceneLooksUp)
{
    const LayoutCase& layout = GetParam();
    stage::Node* root = show(layout.file);
    ASSERT_NE(root, nullptr);
    for (const Expected& expected : layout.nodes) {
        stage::Node* node = root->findNodeByName(expected.name);
        ASSERT_NE(node, nullptr) << expected.name;
        EXPECT_TRUE(hasKind(node, expected.kind)) << expected.name;
        EXPECT_EQ(node->isVisible(), expected.visible) << expected.name;
        if (expected.parent) {
            EXPECT_EQ(node->getParent()->getName(), expected.parent) << expected.name;
        }
        if (expected.kind == Kind::Sprite || expected.kind == Kind::Button || expected.kind == Kind::CheckBox) {
            EXPECT_GT(node->getContentSize().width, 20) << expected.name << " has no picture";
        }
    }
    if (!layout.tabs.empty()) {
        stage::Node* board = root->findNodeByName("dec_board0");
        ASSERT_GE(board->getChildrenCount(), layout.tabs.size());
        for (size_t i = 0; i < layout.tabs.size(); ++i)
            EXPECT_EQ(board->getChildren()[i]->getName(), layout.tabs[i]) << "tab " << i;
    }
}

// The stands (every layout but the chooser's) have an icon bar.
class CakeStandBarTest : public CakeLayoutTest {};

// The icon bar comes up from below the screen to lie fully on it, and goes back down.
TEST_P(CakeStandBarTest, IconBarSlidesInFromBelowAndOut)
{
    const LayoutCase& layout = GetParam();
    stage::LayoutReader::Layout loaded = stage::LayoutReader::createLayout(layout.file);
    ASSERT_NE(loaded.root, nullptr);
    loaded.root->setContentSize(stage::Director::getInstance()->getVisibleSize());
    stage::LayoutReader::relayout(loaded.root);
    scene->addChild(loaded.root);
    loaded.root->runAction(loaded.timeline);
    stage::Node* bar = loaded.root->findNodeByName("icon_bg");
    auto barBottom = [&] { return bar->getParent()->convertToWorldSpace(bar->getPosition()).y - bar->getContentSize().height / 2; };
    const float height = bar->getContentSize().height;

    struct Move {
        const char* animation;
        float fromBottom, toBottom;  // the bar's lower edge in the world, before and after
    };
    for (const Move& move : {Move{"show_icon", -height, 0}, Move{"hide_icon", 0, -height}}) {
        ASSERT_TRUE(loaded.timeline->hasAnimation(move.animation)) << move.animation;
        loaded.timeline->play(move.animation, false);
        const float start = barBottom();
        stage.advance(1.0);
        const float end = barBottom();
        if (move.fromBottom < 0) {
            EXPECT_LE(start + height, 0.5f) << move.animation << " starts on screen";
        } else {
            EXPECT_GE(start, 0.0f) << move.animation << " starts off screen";
        }
        if (move.toBottom < 0) {
            EXPECT_LE(end + height, 0.5f) << move.animation << " ends on screen";
        } else {
            EXPECT_NEAR(end, 2, 8) << move.animation << " does not come to rest on the bottom edge";
        }
    }
}

std::string layoutName(const testing::TestParamInfo<LayoutCase>& info)
{
    return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
}

INSTANTIATE_TEST_SUITE_P(Layouts, CakeLayoutTest, testing::ValuesIn(kLayouts), layoutName);
INSTANTIATE_TEST_SUITE_P(Stands, CakeStandBarTest, testing::ValuesIn(std::begin(kLayouts) + 1, std::end(kLayouts)),
                         layoutName);

class TieredStandTest : public CakeStage {
protected:
    void SetUp() override
    {
        root = show("CakeDecLayer.csb");
        ASSERT_NE(root, nullptr);
        stand = root->findNodeByName("eatContainer");
        for (int t = 0; t < kTiers; ++t) {
            pieces.push_back(root->findNodeByName("cake" + std::to_string(t)));
            slots.push_back(root->findNodeByName("cake" + std::to_string(t) + "_1"));
        }
    }
    Box face(int tier) const { return faceOf(pieces[tier]); }

    stage::Node* root = nullptr;
    stage::Node* stand = nullptr;
    std::vector<stage::Node*> pieces, slots;
};

// Bottom to top each tier is smaller and stands on the one below, its slot in the same place.
TEST_F(TieredStandTest, TiersStackIntoOneCake)
{
    for (int t = 0; t < kTiers; ++t) {
        EXPECT_EQ(slots[t]->getPosition(), pieces[t]->getPosition()) << t;
        EXPECT_EQ(slots[t]->getContentSize(), pieces[t]->getContentSize()) << t;
        EXPECT_NEAR((face(t).left + face(t).right) / 2, stand->getContentSize().width / 2, 0.5) << t;
        if (t == 0)
            continue;
        EXPECT_LT(face(t).width(), face(t - 1).width() - 30) << t;
        EXPECT_LE(face(t).bottom, face(t - 1).top) << t << " floats above the tier below";
        EXPECT_GE(face(t).bottom, face(t - 1).top - 6) << t << " sinks into the tier below";
    }
    // Decorations come with z-order 2: every tier must lie under them.
    for (stage::Node* child : stand->getChildren())
        EXPECT_LT(child->getLocalZOrder(), 2) << child->getName();
    const Box tray = boxOf(stand->getChildByName("tray_big"));
    EXPECT_LT(tray.left, face(0).left);
    EXPECT_GT(tray.right, face(0).right);
    EXPECT_TRUE(tray.contains({face(0).left + 10, face(0).bottom})) << "the cake does not stand on the tray";
}

// Design i of tier t fits the slot of tier t exactly.
TEST_F(TieredStandTest, EveryDesignFillsItsTierSlot)
{
    for (int t = 0; t < kTiers; ++t) {
        const stage::Size slot = slots[t]->getContentSize();
        EXPECT_EQ(pictureSize(kPictures7 + "cake" + std::to_string(t) + ".png"), slot) << "default of tier " << t;
        for (int i = 0; i < kDesigns; ++i) {
            const std::string path = kPictures7 + "cake/cake" + std::to_string(t) + "/cake" + std::to_string(i) + ".png";
            EXPECT_EQ(pictureSize(path), slot) << path;
        }
    }
}

struct PresetRow {
    int listIndex;
    stage::Vec2 place[5];
    float scale[5];
};

// The preset cream places of the tiered cake, by list index, in the stand's space.
const PresetRow kPresetRows[] = {
    {10, {{299, 272}, {304, 367}, {304, 471}, {305, 570}, {313, 658}}, {1.0f, 0.9f, 0.72f, 0.63f, 0.5f}},
    {12, {{299, 244}, {302, 352}, {304, 467}, {305, 567}, {312, 663}}, {1.0f, 0.85f, 0.75f, 0.65f, 0.5f}},
    {14, {{299, 242}, {299, 359}, {303, 466}, {305, 570}, {310, 665}}, {1.0f, 0.88f, 0.77f, 0.68f, 0.5f}},
    {18, {{299, 260}, {300, 361}, {305, 464}, {305, 567}, {312, 666}}, {1.0f, 0.88f, 0.74f, 0.63f, 0.5f}},
    {23, {{299, 260}, {300, 357}, {305, 464}, {308, 564}, {312, 661}}, {1.0f, 0.8f, 0.7f, 0.6f, 0.5f}},
    {20, {{299, 242}, {304, 361}, {305, 469}, {305, 570}, {310, 668}}, {1.0f, 0.9f, 0.75f, 0.65f, 0.5f}},
    {26, {{299, 242}, {304, 361}, {305, 469}, {305, 570}, {310, 668}}, {1.0f, 0.9f, 0.75f, 0.65f, 0.5f}},
    {35, {{299, 242}, {304, 361}, {305, 469}, {305, 570}, {310, 668}}, {1.0f, 0.9f, 0.75f, 0.65f, 0.5f}},
};

// Place p is on the face of tier p, and the piece at its scale is narrower than that face.
TEST_F(TieredStandTest, PresetCreamLandsOnTheTierOfItsPlace)
{
    for (const PresetRow& row : kPresetRows) {
        const std::string piece = kPictures6 + "cream/cream" + std::to_string(row.listIndex - 1) + ".png";
        const stage::Size size = pictureSize(piece);
        ASSERT_GT(size.width, 60) << piece << " is not a piece";
        for (int p = 0; p < kTiers; ++p) {
            EXPECT_TRUE(face(p).contains(row.place[p])) << "list index " << row.listIndex << ", place " << p;
            EXPECT_LT(size.width * row.scale[p], face(p).width() * 0.8f) << "list index " << row.listIndex << ", place " << p;
            EXPECT_LT((size.height - 2 * kPictureMargin) * row.scale[p], face(p).top - face(p).bottom + 30)
                << "list index " << row.listIndex << ", place " << p;
        }
    }
}

// The spread area, at (110, 167) of the size of "move_limit", covers the cake from its base to
// its top and the width of the bottom tier.
TEST_F(TieredStandTest, SpreadAreaCoversTheCake)
{
    const stage::Size area = root->findNodeByName("move_limit")->getContentSize();
    EXPECT_NEAR(110, face(0).left, 2);
    EXPECT_NEAR(110 + area.width, face(0).right, 2);
    EXPECT_NEAR(167, face(0).bottom, 2);
    EXPECT_NEAR(167 + area.height, face(kTiers - 1).top, 8);
}

// Each topper's base rests on the top tier, at the anchor the cake scene chooses for it.
TEST_F(TieredStandTest, ToppersStandOnTheTopTier)
{
    const std::set<int> onHigherAnchor{4, 7, 13, 15, 18, 20};
    for (int i = 0; i < 21; ++i) {
        const std::string name = onHigherAnchor.count(i + 1) ? "cake_topper_1" : "cake_topper_0";
        const stage::Node* anchor = root->findNodeByName(name);
        const stage::Size size = pictureSize(kPictures7 + "toppers/toppers" + std::to_string(i) + ".png");
        ASSERT_GT(size.height, 0) << i;
        const float base = anchor->getPosition().y - size.height / 2 + kTopperMargin;
        EXPECT_NEAR(base, face(kTiers - 1).top, 3) << "topper " << i << " at " << name;
        EXPECT_LE(anchor->getPosition().y + size.height / 2, stand->getContentSize().height) << "topper " << i;
        EXPECT_NEAR(anchor->getPosition().x, stand->getContentSize().width / 2, 0.5) << name;
        EXPECT_EQ(pictureSize(kPictures7 + "icon/toppers/toppers" + std::to_string(i) + ".png"), (stage::Size{84, 84})) << i;
    }
}

class FigureStandTest : public CakeStage {
protected:
    void SetUp() override
    {
        root = show("PersonCakeDecLayer.csb");
        ASSERT_NE(root, nullptr);
        stand = root->findNodeByName("eatContainer");
        baseCake = root->findNodeByName("cake_in");
        tray = root->findNodeByName("tray_big");
    }
    // The tray's top surface under the middle of the stand.
    float trayTop() const { return boxOf(tray).top - 48 + 3; }

    stage::Node* root = nullptr;
    stage::Node* stand = nullptr;
    stage::Node* baseCake = nullptr;
    stage::Node* tray = nullptr;
};

// Figures 7, 9, 12, 15, 17, 21, 24 sit on the base cake at (229, 519); the others stand on the
// tray at (230, 430). Both fit in the stand.
TEST_F(FigureStandTest, FiguresSitOnTheBaseCakeOrStandOnTheTray)
{
    const std::set<int> onBaseCake{8, 10, 13, 16, 18, 22, 25};
    const float cakeTop = faceOf(baseCake).top;
    for (int i = 0; i < 25; ++i) {
        const bool sits = onBaseCake.count(i + 1) > 0;
        const stage::Vec2 at = sits ? stage::Vec2{229, 519} : stage::Vec2{230, 430};
        const stage::Size size = pictureSize(kPictures6 + "cake topping/cake-topping" + std::to_string(i) + ".png");
        ASSERT_GT(size.height, 0) << i;
        const float base = at.y - size.height / 2 + kPictureMargin;
        EXPECT_NEAR(base, sits ? cakeTop : trayTop(), 6) << "figure " << i << (sits ? " on the base cake" : " on the tray");
        EXPECT_LE(size.width, stand->getContentSize().width) << i;
        EXPECT_LE(at.y + size.height / 2, stand->getContentSize().height) << i;
        if (sits) {
            EXPECT_LT(size.width - 2 * kPictureMargin, faceOf(baseCake).width()) << i;
        }
    }
}

// Preset cream at (239, 264) lies on the base cake; the spread area (0, 160) 430 x 250 covers
// it; toppers land between (145, 90) and (244, 589), inside the area they can be dragged in.
TEST_F(FigureStandTest, CreamAndTopperAreasLieOnTheCake)
{
    const Box cake = faceOf(baseCake);
    EXPECT_TRUE(cake.contains({239, 264}));
    const Box spread{0, 160, 430, 410};
    EXPECT_LE(spread.left, cake.left);
    EXPECT_GE(spread.right, cake.right - 20);
    EXPECT_NEAR(spread.bottom, cake.bottom, 4);
    EXPECT_NEAR(spread.top, cake.top, 6);
    EXPECT_LE(spread.right, stand->getContentSize().width);

    stage::Node* limit = root->findNodeByName("move_limit");
    ASSERT_EQ(limit->getParent(), stand);
    const Box drag = boxOf(limit);
    for (stage::Vec2 corner : {stage::Vec2{145, 90}, stage::Vec2{244, 90}, stage::Vec2{145, 589}, stage::Vec2{244, 589}})
        EXPECT_TRUE(drag.contains(corner)) << corner.x << ", " << corner.y;
    EXPECT_TRUE(boxOf(tray).contains({230, trayTop()}));
    EXPECT_TRUE(faceOf(baseCake).contains({230, faceOf(baseCake).bottom + 1}));
}

}  // namespace
