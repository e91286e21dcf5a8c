#pragma once
// What the game asks of its asset pack, as data: for each layout the nodes (and their kinds where the
// code casts them) and the timeline animations the scenes look up by name, and every other file the
// scenes name. checkAssetContract() holds the pack to it, so a renamed node or a missing sound shows
// up as a failing check rather than as a blank square or a silent tap on a child's screen.

#include <ostream>
#include <string>
#include <vector>

// The search paths the game runs with (set at launch), under the asset root.
inline const std::vector<std::string> kGameSearchPaths{"artbase/", "android/"};

enum class ContractNodeKind {
    Any,
    Sprite,
    Widget,
    Button,
    Text,       // a plain or a bitmap-font text
    Particles,
    Sound,      // has the child "Audio" with a sound component whose file exists
};

struct ContractNode {
    std::string name;
    ContractNodeKind kind = ContractNodeKind::Any;
};

struct LayoutContract {
    std::string file;
    std::vector<ContractNode> nodes;
    std::vector<std::string> animations;
};

struct AssetContract {
    std::vector<LayoutContract> layouts;
    std::vector<std::string> files;  // pictures, sounds, particle files, fonts
};

// The contract of the scenes the game has.
const AssetContract& gameAssetContract();

// Checks `contract` against the current asset root and search paths: one line per problem on
// `report`, then "N checked, M missing". Returns the number missing.
int checkAssetContract(const AssetContract& contract, std::ostream& report);
inline int checkAssetContract(std::ostream& report) { return checkAssetContract(gameAssetContract(), report); }
