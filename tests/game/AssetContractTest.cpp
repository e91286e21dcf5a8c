// The asset contract: the pack the build makes holds everything the scenes ask for, and a pack
// that lacks something is reported line by line.

#include "common/AssetContract.h"
#include "support/TestAssets.h"

#include "io/FileUtils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Points the shared FileUtils at one asset root with the game's search paths for the length of a
// scope, then puts the earlier settings back, even when an ASSERT leaves the test early.
class PackRoot {
public:
    explicit PackRoot(const std::string& root)
    {
        stage::FileUtils::getInstance().setAssetRoot(root);
        stage::FileUtils::getInstance().setSearchPaths(kGameSearchPaths);
    }
    ~PackRoot()
    {
        stage::FileUtils::getInstance().setAssetRoot(_previousRoot);
        stage::FileUtils::getInstance().setSearchPaths(_previousPaths);
    }

private:
    // Default member initializers run before the constructor body, so both fields read the old
    // settings before the body overwrites them.
    std::string _previousRoot = stage::FileUtils::getInstance().getAssetRoot();
    std::vector<std::string> _previousPaths = stage::FileUtils::getInstance().getSearchPaths();
};

}  // namespace

TEST(AssetContractTest, BuiltPackHoldsEverythingTheGameAsksFor)
{
    PackRoot pack(FESTORIA_RESOURCES);
    std::ostringstream report;
    EXPECT_EQ(checkAssetContract(report), 0) << report.str();
    EXPECT_NE(report.str().find(" checked, 0 missing\n"), std::string::npos) << report.str();
}

TEST(AssetContractTest, ReportsEachMissingPieceOnItsOwnLine)
{
    TestAssets assets;
    // Declared after the assets, so it is destroyed first and FileUtils leaves the temporary root
    // before that object goes.
    PackRoot pack(assets.root());
    // "btn_ok" lies inside "panel" and is a plain Node, so the check must search below the top
    // level and also compare the kind.
    assets.addText("pop.csb", R"({"version": 1,
        "root": {"type": "Node", "name": "root", "children": [
            {"type": "Node", "name": "panel", "children": [{"type": "Node", "name": "btn_ok"}]}]},
        "timeline": {"fps": 60, "duration": 10, "animations": [{"name": "in", "start": 0, "end": 10}], "tracks": []}})");
    // The contract asks for "sound/ok.wav", so this file is found only through the "artbase/"
    // search path.
    assets.addSound("artbase/sound/ok.wav", 0.1);
    const AssetContract contract{
        {{"pop.csb",
          {{"panel"}, {"btn_ok", ContractNodeKind::Button}, {"btn_close"}},
          {"in", "out"}},
         {"gone.csb", {{"anything"}}, {}}},
        {"sound/ok.wav", "sound/missing.wav"},
    };

    std::ostringstream report;
    // Ten checks: "pop.csb" with three nodes and two animations makes 6, "gone.csb" with its node
    // 2, the sounds 2. The unreadable layout gives one line, not a second one for its node.
    EXPECT_EQ(checkAssetContract(contract, report), 5);
    EXPECT_EQ(report.str(), "pop.csb: node \"btn_ok\" is not a Button\n"
                            "pop.csb: no node \"btn_close\"\n"
                            "pop.csb: no animation \"out\"\n"
                            "gone.csb: layout missing or unreadable\n"
                            "sound/missing.wav: file missing\n"
                            "10 checked, 5 missing\n");
}
