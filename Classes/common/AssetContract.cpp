#include "AssetContract.h"

#include "ChangeLayer.h"
#include "ChooseLayer.h"
#include "HomeLayer.h"
#include "LoadingLayer.h"
#include "MakeSignatureReader.h"
#include "Zq_adLoadingLayer.h"
#include "particleLayer.h"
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
    for (const char* food : {"donut", "BBQ", "cupcake"})
        for (int piece = 0; piece < 3; ++piece)
            layout.nodes.push_back({food + std::to_string(piece)});
    return layout;
}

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
    for (int pen = 0; pen < 7; ++pen)
        contract.files.push_back("PNG/letter/color" + std::to_string(pen) + ".png");
    return contract;
}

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

bool soundResolves(Node* node)
{
    Node* audioNode = node->getChildByName(AudioComponent::kName);
    const AudioComponent* sound = audioNode ? AudioComponent::find(audioNode) : nullptr;
    return sound && !sound->getFile().empty() && FileUtils::getInstance().isFileExist(sound->getFile());
}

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

class ContractReport {
public:
    explicit ContractReport(std::ostream& out) : _out(out) {}

    void expect(bool present, const std::string& problem)
    {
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

void checkLayout(const LayoutContract& layout, ContractReport& report)
{
    AutoreleasePool pool;  // the trees read here go when the layout is checked
    const LayoutReader::Layout loaded = LayoutReader::createLayout(layout.file);
    report.expect(loaded.root != nullptr, layout.file + ": layout missing or unreadable");
    if (!loaded.root)
        return;
    for (const ContractNode& expected : layout.nodes) {
        Node* node = loaded.root->findNodeByName(expected.name);
        report.expect(node != nullptr, layout.file + ": no node \"" + expected.name + "\"");
        if (node && expected.kind != Kind::Any)
            report.expect(hasKind(node, expected.kind), layout.file + ": node \"" + expected.name + "\" is not a " +
                                                            kindName(expected.kind));
    }
    for (const std::string& animation : layout.animations)
        report.expect(loaded.timeline && loaded.timeline->hasAnimation(animation),
                      layout.file + ": no animation \"" + animation + "\"");
}

}  // namespace

const AssetContract& gameAssetContract()
{
    static const AssetContract contract = makeGameContract();
    return contract;
}

int checkAssetContract(const AssetContract& contract, std::ostream& report)
{
    ContractReport checks(report);
    for (const LayoutContract& layout : contract.layouts)
        checkLayout(layout, checks);
    for (const std::string& file : contract.files)
        checks.expect(FileUtils::getInstance().isFileExist(file), file + ": file missing");
    return checks.finish();
}
