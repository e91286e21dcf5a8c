/*
 * Builds the list of layouts, nodes, animations and files the scenes depend on, and checks it
 * against the assets that can be found. Small builders make the entries for layouts that share a
 * structure, and makeGameContract() joins them with the plain files; many names come from the
 * scenes' own constants, so those entries follow a change there. The check loads each layout,
 * looks up its nodes and animations, then tests that each file exists. Every result passes through
 * one ContractReport, which writes the problems and keeps the totals.
 */
#include "AssetContract.h"

#include "CakeDecLayer.h"
#include "ChangeLayer.h"
#include "ChooseCakeLayer.h"
#include "ChooseLayer.h"
#include "HomeLayer.h"
#include "LoadingLayer.h"
#include "MakeSignatureReader.h"
#include "Zq_adLoadingLayer.h"
#include "PersonCakeDecLayer.h"
#include "particleLayer.h"
#include "cake/CakeIconList.h"
#include "cake/CakeSceneExit.h"
#include "cake/TieredCakeItems.h"
#include "common/MyDialog.h"
#include "common/StudioLayer.h"

#include "core/Ref.h"
#include "io/FileUtils.h"
#include "layout/ActionTimeline.h"
#include "layout/AudioComponent.h"
#include "layout/LayoutReader.h"
#include "particles/ParticleSystem.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/Text.h"

using namespace stage;

namespace {

using Kind = ContractNodeKind;

// The loading artwork serves the loading screen, the transition screen and the advertising break:
// the tent unfolds, three pieces of each food pop up, the top ones bob.
LayoutContract loadingArtwork()
{
    LayoutContract layout{LoadingLayer::layoutFile, {{"bg", Kind::Sprite}, {"optionlayer"}, {"tent"}, {"logo"}}, {}};
    // Adds nine nodes, "donut0" to "cupcake2". Entries without a kind, like these, are checked for
    // presence only.
    for (const char* food : {"donut", "BBQ", "cupcake"})
        for (int piece = 0; piece < 3; ++piece)
            layout.nodes.push_back({food + std::to_string(piece)});
    return layout;
}

// Serves both dialog layouts, which differ only in their button names: the one-button file is
// asked for okName and closeName, so it too must hold two buttons, the label, the sound and both
// animations.
LayoutContract dialog(const std::string& file, const std::string& yes, const std::string& no)
{
    return {file,
            {{MyDialog::bgName, Kind::Widget},
             {MyDialog::lableName, Kind::Text},
             {yes, Kind::Button},
             {no, Kind::Button},
             {"showAudio", Kind::Sound}},
            {"in", "out"}};
}

// The two cake stands share their controls: the tabs in "dec_board0", the icon bar and its
// timelines, reset and next.
LayoutContract cakeStand(const std::string& file, const std::vector<std::string>& tabs)
{
    LayoutContract layout{file,
                          {{"finger", Kind::Sprite},
                           {"eatContainer"},
                           {"tray_big", Kind::Sprite},
                           {"move_limit"},
                           {"dec_board0"},
                           {CakeIconList::kBarName},
                           {"btn_reset", Kind::Button},
                           {"btn_next", Kind::Button}},
                          {CakeIconList::kShowBar, CakeIconList::kHideBar}};
    // The tab names are the only nodes that vary between callers; a node that only one stand has
    // is appended by that stand's own builder.
    for (const std::string& tab : tabs)
        layout.nodes.push_back({tab, Kind::Widget});
    return layout;
}

LayoutContract tieredCakeStand()
{
    LayoutContract layout = cakeStand(CakeDecLayer::kLayoutFile, {"cake", "toppers", "cream", "tray"});
    for (int tier = 0; tier < CakeDecLayer::kTierCount; ++tier) {
        // Each tier needs two sprites: tier 0 gives "cake0" and "cake0_1". Raising kTierCount
        // therefore asks for more nodes here and for more pictures in cakePictures().
        layout.nodes.push_back({"cake" + std::to_string(tier), Kind::Sprite});
        layout.nodes.push_back({"cake" + std::to_string(tier) + "_1", Kind::Sprite});
    }
    for (const char* anchor : {"cake_topper", TieredCakeItems::kLowTopperAnchor, TieredCakeItems::kHighTopperAnchor})
        layout.nodes.push_back({anchor});
    return layout;
}

LayoutContract figureCakeStand()
{
    LayoutContract layout =
        cakeStand(PersonCakeDecLayer::kLayoutFile, {"cake-topping", "toppers", "tray", "cake", "cream"});
    layout.nodes.push_back({"cake_in", Kind::Sprite});
    return layout;
}

// Every picture the cake scenes can show: the icons of every category of both stands (the
// removal icon first) and the item each icon places.
std::vector<std::string> cakePictures()
{
    // Duplicates are not removed from this list: a path added twice is checked twice, and if it is
    // missing it is reported and counted twice.
    std::vector<std::string> pictures{TieredCakeItems::kDefaultTray, PersonCakeDecLayer::kDefaultCake,
                                      CakeIconList::kIconFrame, CakeIconList::kChosenIconFrame};
    const auto addIcons = [&](const std::string& category, const std::string& folder) {
        const std::vector<std::string> icons = CakeIconList::iconPaths(category, folder);
        pictures.insert(pictures.end(), icons.begin(), icons.end());
    };
    for (const char* category : {"cake", "toppers", "cream", "tray"}) {
        const int items = CakeIconList::itemCount(category);
        // Items count from 1 here, so 3 items give k = 1, 2, 3. A "cake" item has one picture for
        // each tier, while the other categories are asked for tier 0 only.
        for (int k = 1; k <= items; ++k)
            for (int tier = 0; tier < (std::string(category) == "cake" ? CakeDecLayer::kTierCount : 1); ++tier)
                pictures.push_back(TieredCakeItems::picture(category, k, tier));
    }
    for (int tier = 0; tier < CakeDecLayer::kTierCount; ++tier)
        pictures.push_back(TieredCakeItems::defaultTierPicture(tier));
    // The loop below takes the icons of its five categories from kIconFolder; toppers also have a
    // set in this folder, so they are added a second time.
    addIcons("toppers", "PNG/Lumivale_CAKE/CAKE PNG/7/icon/");
    for (const char* category : {"cake-topping", "toppers", "tray", "cake", "cream"}) {
        addIcons(category, CakeIconList::kIconFolder);
        const int items = CakeIconList::itemCount(category);
        // Here items count from 0, unlike the loop above. Item 2 of "tray" becomes kPictureFolder
        // + "tray/tray2.png", while "cake-topping" has no subfolder of its own: item 0 is
        // kFigureFolder + "cake-topping0.png".
        for (int item = 0; item < items; ++item)
            pictures.push_back(std::string(category) == "cake-topping"
                                   ? PersonCakeDecLayer::kFigureFolder + "cake-topping" + std::to_string(item) + ".png"
                                   : PersonCakeDecLayer::kPictureFolder + category + "/" + category +
                                         std::to_string(item) + ".png");
    }
    return pictures;
}

// A scene that starts to look up a new node, animation or file needs its entry added here or in a
// builder above, since nothing collects these names from the scenes by itself.
AssetContract makeGameContract()
{
    AssetContract contract;
    contract.layouts = {
        loadingArtwork(),
        {"HomeLayer.csb",
         {{"bg", Kind::Sprite},
          {"logo"},
          {"btn_play", Kind::Button},
          {"btn_more", Kind::Button},
          {"btn_privacy", Kind::Button},
          {"people"},
          {"food"},
          {"particle1", Kind::Particles}},
         {}},
        {ChooseLayer::kLayoutFile,
         {{"bg", Kind::Sprite},
          {"container"},
          {"finger"},
          {"btn_home", Kind::Button},
          {"btn_more", Kind::Button}},
         {}},
        {particleLayer::kLayoutFile, {{particleLayer::kCheerNode, Kind::Sound}}, {}},
        dialog(MyDialog::oneBtnPath, MyDialog::okName, MyDialog::closeName),
        dialog(MyDialog::twoBtnPath, MyDialog::yesName, MyDialog::noName),
        {ChooseCakeLayer::kLayoutFile,
         {{"finger", Kind::Sprite},
          {"PageView", Kind::Widget},
          {"0", Kind::Button},
          {"1", Kind::Button},
          {"title"},
          {"light", Kind::Sprite}},
         {}},
        tieredCakeStand(),
        figureCakeStand(),
    };
    contract.files = {
        "hand.png",
        StudioLayer::generalBtnSound,
        LoadingLayer::pieceSound,
        HomeLayer::music,
        HomeLayer::flyInSound,
        HomeLayer::titleSound,
        ChooseLayer::kMusic,
        "particles/decorateParticle.plist",
        "particles/start_1.plist",
        "artbase/particles/washEnd.plist",
        "sound/general/draw_success.mp3",
        "sound/general/ingredients_out.mp3",
        "sound/done.mp3",
        // The framework's own pictures and files, used by every decoration step.
        "ui/ui_dec/icon.png",
        "ui/ui_dec/icon_.png",
        "ui/decorate/no.png",
        "eat.png",
        "eat.mp3",
        "biting.plist",
        MakeSignatureReader::kConfigFile,
        "PNG/letter/brush.png",
    };
    for (const char* sound : {ChooseCakeLayer::kMusic, ChooseCakeLayer::kFlyInSound, CakeIconList::kOpenSound,
                              "sound/general/select.mp3", "sound/reset.mp3"})
        contract.files.push_back(sound);
    // Kept in a local because begin() and end() must come from the same vector; two calls of
    // cakePictures() would give iterators into different ones.
    const std::vector<std::string> pictures = cakePictures();
    contract.files.insert(contract.files.end(), pictures.begin(), pictures.end());
    // Seven pens, "color0.png" to "color6.png".
    for (int pen = 0; pen < 7; ++pen)
        contract.files.push_back("PNG/letter/color" + std::to_string(pen) + ".png");
    return contract;
}

// The words complete the sentence "node ... is not a ..." in checkLayout(), which skips Kind::Any,
// so "node" does not appear in that message.
const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Any: return "node";
    case Kind::Sprite: return "Sprite";
    case Kind::Widget: return "Widget";
    case Kind::Button: return "Button";
    case Kind::Text: return "Text";
    case Kind::Particles: return "Particle";
    case Kind::Sound: return "sound with an existing file";
    }
    return "node";
}

// The component sits on a child of the named node, not on the node itself. Each condition guards
// the next: without the child or its component there is no file name to test.
bool soundResolves(Node* node)
{
    Node* audioNode = node->getChildByName(AudioComponent::kName);
    const AudioComponent* sound = audioNode ? AudioComponent::find(audioNode) : nullptr;
    return sound && !sound->getFile().empty() && FileUtils::getInstance().isFileExist(sound->getFile());
}

// The casts accept derived classes too, so a subclass of Sprite passes as a Sprite. `node` must
// not be null, because the Sound case calls a method on it.
bool hasKind(Node* node, Kind kind)
{
    switch (kind) {
    case Kind::Any: return true;
    case Kind::Sprite: return dynamic_cast<Sprite*>(node) != nullptr;
    case Kind::Widget: return dynamic_cast<ui::Widget*>(node) != nullptr;
    case Kind::Button: return dynamic_cast<ui::Button*>(node) != nullptr;
    case Kind::Text: return dynamic_cast<ui::Text*>(node) != nullptr;  // bitmap-font texts are texts
    case Kind::Particles: return dynamic_cast<ParticleSystem*>(node) != nullptr;
    case Kind::Sound: return soundResolves(node);
    }
    return false;
}

// Holds the stream by reference, so the stream must outlive the report.
class ContractReport {
public:
    explicit ContractReport(std::ostream& out) : _out(out) {}

    void expect(bool present, const std::string& problem)
    {
        // Passed checks count as well, so the total shows how much was examined and not just what
        // failed.
        ++_checked;
        if (present)
            return;
        ++_missing;
        _out << problem << '\n';
    }
    int finish()
    {
        _out << _checked << " checked, " << _missing << " missing\n";
        return _missing;
    }

private:
    std::ostream& _out;
    int _checked = 0;
    int _missing = 0;
};

// One layout costs one check for loading, one per node, one per found node with a kind, and one
// per animation. "HomeLayer.csb" has 8 nodes, 5 of them with a kind: 14 checks if all are found,
// but 13 with 1 missing if "bg" is absent, since its kind is then not tested.
void checkLayout(const LayoutContract& layout, ContractReport& report)
{
    AutoreleasePool pool;  // the trees read here go when the layout is checked
    const LayoutReader::Layout loaded = LayoutReader::createLayout(layout.file);
    report.expect(loaded.root != nullptr, layout.file + ": layout missing or unreadable");
    // With no tree there is nothing to search, so an unreadable layout counts as one missing
    // entry, however many nodes it lists.
    if (!loaded.root)
        return;
    for (const ContractNode& expected : layout.nodes) {
        Node* node = loaded.root->findNodeByName(expected.name);
        report.expect(node != nullptr, layout.file + ": no node \"" + expected.name + "\"");
        if (node && expected.kind != Kind::Any)
            report.expect(hasKind(node, expected.kind), layout.file + ": node \"" + expected.name + "\" is not a " +
                                                            kindName(expected.kind));
    }
    // A layout may load without a timeline; each animation it lists is then reported as missing.
    for (const std::string& animation : layout.animations)
        report.expect(loaded.timeline && loaded.timeline->hasAnimation(animation),
                      layout.file + ": no animation \"" + animation + "\"");
}

}  // namespace

const AssetContract& gameAssetContract()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const AssetContract contract = makeGameContract();
    return contract;
}

int checkAssetContract(const AssetContract& contract, std::ostream& report)
{
    ContractReport checks(report);
    for (const LayoutContract& layout : contract.layouts)
        checkLayout(layout, checks);
    // Files are tested for existence only, not opened, so a damaged picture still passes here.
    for (const std::string& file : contract.files)
        checks.expect(FileUtils::getInstance().isFileExist(file), file + ": file missing");
    return checks.finish();
}
