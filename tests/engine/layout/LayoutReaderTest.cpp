/*
 * Drives the layout reader from JSON text to finished node trees and checks what it does with both
 * sound and damaged input. Documents and pictures go into the scratch asset root, the reader
 * builds a tree from them, and the tests read the properties back from the nodes. One large
 * document covers many kinds at once; smaller ones cover nested layouts, kinds registered from
 * outside, missing pictures, unreadable files, self-nesting and values out of range. Where input
 * is bad, the captured log is often part of the check: the tests count its lines and look for the
 * offending name.
 */
#include "LayoutTestSupport.h"

#include "io/Plist.h"
#include "layout/ActionTimeline.h"
#include "layout/AudioComponent.h"
#include "layout/LayoutNodeFactory.h"
#include "layout/LayoutReader.h"
#include "particles/ParticleSystem.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture2D.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/PageView.h"
#include "ui/TextBMFont.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace stage {
namespace {

using namespace layouttest;
using ::testing::HasSubstr;

// Spliced into the JSON texts below, so it must hold no character that JSON would need escaped. It
// has to stay above kEveryKind, because globals of one source file are initialised from top to
// bottom.
const std::string kFont = STAGE_TEST_FONT;

// One node of every kind, nested three deep, each with the properties of its kind.
const std::string kEveryKind = R"({
  "version": 1,
  "sheets": ["sheets/ui.json"],
  "root": {"type": "Node", "name": "root", "size": [640, 960], "children": [
    {"type": "Sprite", "name": "bg", "picture": "bg.png", "resource": "file", "position": [320, 480],
     "scale": [2, 1.5], "zOrder": -1, "tag": 7},
    {"type": "Sprite", "name": "star", "picture": "star.png", "position": [10, 20], "anchor": [0, 1],
     "rotation": 30, "opacity": 128, "color": [255, 0, 0], "flipX": true},
    {"type": "Node", "name": "group", "position": [100, 100], "size": [50, 40], "rotationSkew": [10, 20],
     "visible": false, "cascadeOpacity": true, "children": [
      {"type": "ImageView", "name": "icon", "picture": "icon.png", "position": [5, 5], "children": [
        {"type": "Node", "name": "Audio", "audio": {"file": "sound/pop.wav", "loop": true, "volume": 0.5}}
      ]}
    ]},
    {"type": "Button", "name": "btn_play", "normal": "btn_n.png", "pressed": "btn_p.png", "disabled": "btn_d.png",
     "enabled": false, "zoomScale": 0.2, "title": {"text": "Go", "font": ")" + kFont + R"(", "size": 20}},
    {"type": "CheckBox", "name": "tab", "background": "tab.png", "backgroundSelected": "tab_on.png",
     "cross": "tick.png", "selected": true, "touchEnabled": false},
    {"type": "Text", "name": "label", "text": "Hello", "font": ")" + kFont + R"(", "fontSize": 24,
     "hAlign": "center", "vAlign": "bottom", "textArea": [200, 50], "textColor": [1, 2, 3, 255]},
    {"type": "TextBMFont", "name": "pop_Text", "fnt": "fonts/round.fnt", "text": "Yes?"},
    {"type": "Panel", "name": "panel", "size": [200, 100], "clipping": true, "backgroundColor": [10, 20, 30],
     "backgroundOpacity": 100, "touchEnabled": true, "children": [
      {"type": "ScrollView", "name": "list", "size": [150, 80], "innerSize": [150, 400], "direction": "horizontal",
       "bounce": true, "clipping": true, "children": [
        {"type": "Sprite", "name": "cell0", "picture": "star.png", "resource": "frame"}
      ]}
    ]},
    {"type": "PageView", "name": "pages", "size": [300, 200], "children": [
      {"type": "Panel", "name": "page0", "size": [300, 200]},
      {"type": "Panel", "name": "page1", "size": [300, 200]}
    ]},
    {"type": "Particle", "name": "sparkle", "file": "particles/sparkle.plist", "position": [50, 60]},
    {"type": "ProjectNode", "name": "badge", "file": "parts/badge.csb", "position": [400, 500]}
  ]}
})";

// The icon has no rotation of its own, so any angle it shows comes from the track: 45 at frame 0,
// rising to 90 at frame 10.
const char* kBadge = R"({
  "root": {"type": "Node", "name": "badgeRoot", "children": [
    {"type": "Sprite", "name": "badge_icon", "picture": "icon.png"}
  ]},
  "timeline": {"animations": [{"name": "spin", "start": 0, "end": 10}],
               "tracks": [{"node": "badge_icon", "property": "rotation",
                           "keyframes": [{"frame": 0, "value": 45}, {"frame": 10, "value": 90}]}]}
})";

// Adds the asset set behind kEveryKind and a typed node lookup. The assets are written only on
// request, so tests with a small document of their own start from an empty asset root.
class LayoutReaderTest : public LayoutTest {
protected:
    void writeEveryKindAssets() const
    {
        // The sheet's star.png frame is 8 × 8 while the loose pictures below are 12 × 10, so a
        // sprite's content size tells which source it was built from. No loose star.png is
        // written, so the name can only be found through the sheet.
        writePicture("sheets/ui.png", 16, 8);
        writeAsset("sheets/ui.json", R"({"texture": "ui.png", "frames": {"star.png": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
        for (const char* name : {"bg.png", "icon.png", "btn_n.png", "btn_p.png", "btn_d.png", "tab.png", "tab_on.png",
                                 "tick.png", "particles/dot.png"})
            writePicture(name, 12, 10);
        // The bitmap font description carries its own size, 30. The layout entry for pop_Text
        // gives none, so the widget's font size has to come from here.
        writeAsset("fonts/round.fnt", R"({"face": ")" + kFont + R"(", "size": 30})");
        // The texture is named dot.png but written as particles/dot.png, so it is looked up beside
        // the plist that names it. A failed lookup that logged would break the empty-log check.
        writeAsset("particles/sparkle.plist",
                   PlistWriter::toXml({{"maxParticles", 5}, {"duration", -1.0}, {"particleLifespan", 1.0},
                                       {"emissionRate", 5.0}, {"startParticleSize", 4.0}, {"textureFileName", "dot.png"}}));
        writeAsset("parts/badge.csb", kBadge);
        writeAsset("Every.csb", kEveryKind);
    }

    // Searches the whole subtree below root and checks the dynamic type. It uses EXPECT and not
    // ASSERT because ASSERT may only be used in functions returning void; after a failed check the
    // caller gets null.
    template <class T>
    T* find(Node* root, const std::string& name)
    {
        Node* node = root->findNodeByName(name);
        EXPECT_NE(node, nullptr) << name;
        auto* typed = dynamic_cast<T*>(node);
        EXPECT_NE(typed, nullptr) << name << " is not of the expected kind";
        return typed;
    }
};

TEST_F(LayoutReaderTest, EveryKindLoadsWithItsNamesKindsAndProperties)
{
    writeEveryKindAssets();
    Node* root = nullptr;
    // The log is captured around the load alone. A complete document with all its assets present
    // must load without a single line, so a stray warning fails the test as well.
    auto log = logLinesOf([&] { root = LayoutReader::createNode("Every.csb"); });
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(640, 960));

    // Children in document order, z-order first.
    std::vector<std::string> names;
    // The picture at z-order -1 also comes first in the document, so the expected list is the
    // document order throughout.
    for (Node* child : root->getChildren())
        names.push_back(child->getName());
    EXPECT_THAT(names, ::testing::ElementsAre("bg", "star", "group", "btn_play", "tab", "label", "pop_Text", "panel",
                                              "pages", "sparkle", "badge"));

    auto* bg = find<Sprite>(root, "bg");
    EXPECT_EQ(bg->getPosition(), Vec2(320, 480));
    EXPECT_EQ(bg->getScaleX(), 2);
    EXPECT_EQ(bg->getScaleY(), 1.5f);
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(bg->getTag(), 7);
    // 12 × 10 is the size of the loose file, as "resource": "file" asks; the scale of 2 by 1.5
    // does not enter into the content size.
    EXPECT_EQ(bg->getContentSize(), Size(12, 10));
    EXPECT_EQ(bg->getResourceName(), "bg.png");

    auto* star = find<Sprite>(root, "star");
    EXPECT_EQ(star->getResourceName(), "star.png");  // the sheet's frame: the layout loaded the sheet
    EXPECT_EQ(star->getContentSize(), Size(8, 8));
    EXPECT_EQ(star->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(star->getRotation(), 30);
    EXPECT_EQ(star->getOpacity(), 128);
    EXPECT_EQ(star->getColor(), Color3B(255, 0, 0));
    EXPECT_TRUE(star->isFlippedX());
    EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("sheets/ui.json"));

    Node* group = root->getChildByName("group");
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->getRotationSkewX(), 10);
    EXPECT_EQ(group->getRotationSkewY(), 20);
    EXPECT_EQ(group->getContentSize(), Size(50, 40));
    EXPECT_TRUE(group->isCascadeOpacityEnabled());
    auto* icon = find<ui::ImageView>(group, "icon");
    EXPECT_EQ(icon->getParent(), group);
    EXPECT_EQ(icon->getResourceName(), "icon.png");
    // The document puts the "audio" entry on a child node named Audio, not on the icon itself, so
    // the component is looked up on that child.
    AudioComponent* sound = AudioComponent::find(icon->getChildByName("Audio"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getName(), "Audio");
    EXPECT_EQ(sound->getFile(), "sound/pop.wav");
    EXPECT_TRUE(sound->isLoop());
    EXPECT_EQ(sound->getVolume(), 0.5f);

    auto* button = find<ui::Button>(root, "btn_play");
    EXPECT_EQ(button->getRendererNormal()->getResourceName(), "btn_n.png");
    EXPECT_EQ(button->getRendererClicked()->getResourceName(), "btn_p.png");
    EXPECT_EQ(button->getRendererDisabled()->getResourceName(), "btn_d.png");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getZoomScale(), 0.2f);
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleFontSize(), 20);

    auto* tab = find<ui::CheckBox>(root, "tab");
    EXPECT_EQ(tab->getRendererBackground()->getResourceName(), "tab.png");
    EXPECT_EQ(tab->getRendererBackgroundSelected()->getResourceName(), "tab_on.png");
    EXPECT_EQ(tab->getRendererFrontCross()->getResourceName(), "tick.png");
    EXPECT_TRUE(tab->isSelected());
    EXPECT_FALSE(tab->isTouchEnabled());

    auto* label = find<ui::Text>(root, "label");
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(label->getTextVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_EQ(label->getTextAreaSize(), Size(200, 50));
    EXPECT_EQ(label->getTextColor(), Color4B(1, 2, 3, 255));
    // The widget must also have built its inner label from the test font, not just stored the text
    // and the size.
    EXPECT_NE(label->getLabel(), nullptr);

    auto* popText = find<ui::TextBMFont>(root, "pop_Text");
    EXPECT_EQ(popText->getString(), "Yes?");
    EXPECT_EQ(popText->getFntFile(), "fonts/round.fnt");
    EXPECT_EQ(popText->getFontSize(), 30);

    auto* panel = find<ui::Layout>(root, "panel");
    EXPECT_EQ(panel->getContentSize(), Size(200, 100));
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(10, 20, 30));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 100);
    EXPECT_TRUE(panel->isTouchEnabled());

    auto* list = find<ui::ScrollView>(panel, "list");
    EXPECT_EQ(list->getContentSize(), Size(150, 80));
    EXPECT_EQ(list->getInnerContainerSize(), Size(150, 400));
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(list->isBounceEnabled());
    EXPECT_TRUE(list->isClippingEnabled());
    auto* cell = find<Sprite>(list, "cell0");
    // Children of a scroll view are placed in its inner container, the part that scrolls, so the
    // cell's parent is not the list itself. The lookup by name still finds it from the list.
    EXPECT_EQ(cell->getParent(), list->getInnerContainer());

    auto* pages = find<ui::PageView>(root, "pages");
    // The child panels become pages in document order. The count is asserted first because the
    // next lines index into the list.
    ASSERT_EQ(pages->getPages().size(), 2u);
    EXPECT_EQ(pages->getPages()[0]->getName(), "page0");
    EXPECT_EQ(pages->getPages()[1]->getName(), "page1");

    auto* sparkle = find<ParticleSystem>(root, "sparkle");
    EXPECT_EQ(sparkle->getPosition(), Vec2(50, 60));
    // Taken from maxParticles in the plist; the layout entry itself gives only the file and the
    // position.
    EXPECT_EQ(sparkle->getTotalParticles(), 5);

    // The nested layout's root takes the entry's name and place; its timeline waits at frame 0.
    Node* badge = root->getChildByName("badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), Vec2(400, 500));
    Node* badgeIcon = badge->getChildByName("badge_icon");
    ASSERT_NE(badgeIcon, nullptr);
    // The icon stands at the value of the keyframe at frame 0 although nothing has played yet, so
    // loading a nested layout also applies its first frame.
    EXPECT_EQ(badgeIcon->getRotation(), 45);
    ActionTimeline* nested = ActionTimeline::getTimelineOf(badge);
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->isPlaying());
    EXPECT_EQ(nested->getCurrentFrame(), 0);
    EXPECT_TRUE(nested->hasAnimation("spin"));
}

TEST_F(LayoutReaderTest, ANestedLayoutCanPlayAnAnimationOfItsOwn)
{
    writePicture("icon.png", 4, 4);
    writeAsset("parts/badge.csb", kBadge);
    writeAsset("Outer.csb", R"({"root": {"children": [
        {"type": "ProjectNode", "name": "badge", "file": "parts/badge.csb", "play": "spin", "loop": true}]}})");
    Node* root = LayoutReader::createNode("Outer.csb");
    ASSERT_NE(root, nullptr);
    // The nested timeline advances only with the stage, so the tree has to be in the running scene
    // before the steps below.
    scene->addChild(root);
    Node* badge = root->getChildByName("badge");
    ActionTimeline* nested = ActionTimeline::getTimelineOf(badge);
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->isPlaying());
    EXPECT_TRUE(nested->isLooping());
    // One step is one frame here. Frame 5 lies halfway between the keyframes 0 and 10, so the
    // rotation is 45 + (90 - 45) × 0.5 = 67.5.
    stage->step(5);
    EXPECT_EQ(nested->getCurrentFrame(), 5);
    EXPECT_FLOAT_EQ(badge->getChildByName("badge_icon")->getRotation(), 67.5f);
}

TEST_F(LayoutReaderTest, AnUnknownKindIsAPlainNodeWithItsChildrenAndOneLogLine)
{
    writeAsset("Odd.csb", R"({"root": {"children": [
        {"type": "Gizmo", "name": "odd", "position": [3, 4], "children": [{"type": "Node", "name": "inside"}]}]}})");
    Node* root = nullptr;
    auto log = logLinesOf([&] { root = LayoutReader::createNode("Odd.csb"); });
    ASSERT_NE(root, nullptr);
    Node* odd = root->getChildByName("odd");
    ASSERT_NE(odd, nullptr);
    // Comparing typeid on the dereferenced pointer demands exactly Node; a dynamic_cast would also
    // accept a subclass.
    EXPECT_EQ(typeid(*odd), typeid(Node));
    EXPECT_EQ(odd->getPosition(), Vec2(3, 4));
    EXPECT_NE(odd->getChildByName("inside"), nullptr);
    // The one line must name both the unknown kind and the document, so that the entry can be
    // found from the log alone.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("Gizmo"));
    EXPECT_THAT(log[0], HasSubstr("Odd.csb"));
}

// Another module's kind: the armature module registers "Armature" the same way.
TEST_F(LayoutReaderTest, ARegisteredKindMakesItsNodesFromTheirDescription)
{
    // Holds the two values that only this kind knows. Being a type of its own, it also proves
    // through the dynamic_cast below that the registered function made the node.
    struct Puppet : Node {
        std::string file, animation;
    };
    LayoutNodeFactory& factory = LayoutNodeFactory::getInstance();
    // The function reads only what is particular to its kind. Name and position are left to the
    // reader, which the checks at the end rely on when they find the node by name and compare its
    // position.
    factory.registerKind("Armature", [](const Value& description, LayoutReadContext& context) -> Node* {
        auto* puppet = makeAutoreleased<Puppet>();
        puppet->file = description["file"].asString();
        puppet->animation = description["animation"].asString();
        EXPECT_THAT(context.file(), HasSubstr("Couple.csb"));
        return puppet;
    });
    writeAsset("Couple.csb", R"({"root": {"children": [{"type": "Armature", "name": "currentModle",
        "file": "armature/couple.ExportJson", "animation": "dance", "position": [1, 2]}]}})");
    Node* root = LayoutReader::createNode("Couple.csb");
    // The factory is a single shared instance, so the kind is removed before the first ASSERT,
    // which would leave the test early and keep the kind registered for later tests.
    factory.unregisterKind("Armature");

    ASSERT_NE(root, nullptr);
    auto* puppet = dynamic_cast<Puppet*>(root->getChildByName("currentModle"));
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(puppet->file, "armature/couple.ExportJson");
    EXPECT_EQ(puppet->animation, "dance");
    EXPECT_EQ(puppet->getPosition(), Vec2(1, 2));  // the common properties still apply
}

TEST_F(LayoutReaderTest, AMissingPictureLeavesTheNodeWithoutOneAndLogs)
{
    writeAsset("Bare.csb", R"({"root": {"children": [
        {"type": "Sprite", "name": "ghost", "picture": "nowhere.png", "position": [9, 9]},
        {"type": "Button", "name": "btn", "normal": "gone.png", "resource": "frame"}]}})");
    Node* root = nullptr;
    // Two pictures are missing and exactly two lines are expected. They come in document order,
    // the sprite's before the button's, and each names its own picture.
    auto log = logLinesOf([&] { root = LayoutReader::createNode("Bare.csb"); });
    ASSERT_NE(root, nullptr);
    auto* ghost = dynamic_cast<Sprite*>(root->getChildByName("ghost"));
    ASSERT_NE(ghost, nullptr);
    // The sprite is kept without a texture and still receives its position, so code that looks
    // nodes up by name goes on working when art is missing.
    EXPECT_EQ(ghost->getTexture(), nullptr);
    EXPECT_EQ(ghost->getPosition(), Vec2(9, 9));
    EXPECT_NE(dynamic_cast<ui::Button*>(root->getChildByName("btn")), nullptr);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_THAT(log[0], HasSubstr("nowhere.png"));
    EXPECT_THAT(log[1], HasSubstr("gone.png"));
}

// One unreadable document. The description doubles as the test's name, so it must differ between
// cases and consist of letters, digits and spaces.
struct BrokenCase {
    const char* what;
    const char* content;  // null: no file at all
};

// Combines the asset fixture with a test parameter, so that one test body runs once for each
// broken document.
class BrokenLayoutTest : public LayoutReaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLayoutTest, GivesNoTreeNoTimelineAndOneLogLineNamingTheFile)
{
    const BrokenCase& c = GetParam();
    // Null writes no file at all, while an empty string writes a file of zero length; the two are
    // separate cases.
    if (c.content)
        writeAsset("Broken.csb", c.content);
    // The three ways of reading a file, for the nodes, for the timeline and for both together,
    // must each fail in the same manner and log once by themselves.
    for (int part = 0; part < 3; ++part) {
        // Starts as the variable's own address, which is never null, so the null found afterwards
        // can only have been assigned by the reader.
        void* result = &result;
        auto log = logLinesOf([&] {
            if (part == 0)
                result = LayoutReader::createNode("Broken.csb");
            else if (part == 1)
                result = LayoutReader::createTimeline("Broken.csb");
            else
                result = LayoutReader::createLayout("Broken.csb").root;
        });
        EXPECT_EQ(result, nullptr) << "part " << part;
        ASSERT_EQ(log.size(), 1u) << "part " << part;
        EXPECT_THAT(log[0], HasSubstr("Broken.csb"));
    }
}

// The cases run from no file, through text that does not parse, to valid JSON of the wrong shape:
// an array at the top, no root, and a root that is a string.
INSTANTIATE_TEST_SUITE_P(Files, BrokenLayoutTest,
                         ::testing::Values(BrokenCase{"missing", nullptr}, BrokenCase{"empty", ""},
                                           BrokenCase{"truncated", R"({"root": {"type": "Node", "children": [)"},
                                           BrokenCase{"not JSON", "\x89PNG\r\n\x1a\n"},
                                           BrokenCase{"an array", "[1, 2]"}, BrokenCase{"no root", R"({"timeline": {}})"},
                                           BrokenCase{"root not an object", R"({"root": "Node"})"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces are replaced: "root not an object" becomes
                             // "root_not_an_object".
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The document names itself as its own nested layout. The outer level loads in full, while the
// inner entry becomes a node with its name and no children, so reading ends after one level
// instead of recursing without limit.
TEST_F(LayoutReaderTest, ALayoutThatNestsItselfStopsAtTheLoopWithALogLine)
{
    writeAsset("Loop.csb", R"({"root": {"name": "top", "children": [
        {"type": "ProjectNode", "name": "again", "file": "Loop.csb"}]}})");
    Node* root = nullptr;
    auto log = logLinesOf([&] { root = LayoutReader::createNode("Loop.csb"); });
    ASSERT_NE(root, nullptr);
    Node* again = root->getChildByName("again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getChildrenCount(), 0u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], HasSubstr("Loop.csb"));
}

TEST_F(LayoutReaderTest, DamagedValuesAreIgnoredOrClamped)
{
    // Each property is damaged in its own way, and none may spoil the others or the node. Numbers
    // beyond a whole-number range are clamped: opacity 9999 gives 255 and zOrder 1e40 gives
    // INT_MAX. The rest fall back to their defaults: a position with a string in it, a scale too
    // large for a float, a tag that is text, a negative size, a colour with two parts and a
    // visibility that is not a boolean.
    Node* root = LayoutReader::createNodeFromMemory(R"({"root": {"children": [
        {"name": "n", "position": ["a", 3], "scale": 1e300, "opacity": 9999, "zOrder": 1e40, "tag": "seven",
         "size": [-5, 4], "color": [1, 2], "visible": "no", "children": "none"}]}})",
                                                    "damaged");
    ASSERT_NE(root, nullptr);
    Node* n = root->getChildByName("n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getPosition(), Vec2());
    EXPECT_EQ(n->getScaleX(), 1);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(n->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(n->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(n->getContentSize(), Size());
    EXPECT_EQ(n->getColor(), Color3B::WHITE);
    EXPECT_TRUE(n->isVisible());
}

}  // namespace
}  // namespace stage
