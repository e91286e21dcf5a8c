#pragma once

#include <functional>
#include <string>

namespace assetgen {

// The groups the progress report counts, in the order it prints them.
enum class AssetGroup { Pictures, Sounds, Music, Voices, Layouts, Files, Fonts };
constexpr AssetGroup kAllGroups[] = {AssetGroup::Pictures, AssetGroup::Sounds, AssetGroup::Music, AssetGroup::Voices,
                                     AssetGroup::Layouts, AssetGroup::Files, AssetGroup::Fonts};
const char* groupName(AssetGroup group);

// One file of the pack: where it goes, what it is made from (as a hash) and how to make it.
struct AssetJob {
    AssetGroup group;
    std::string output;  // relative to the pack root, '/' separated
    std::string source;  // the recipe file, for messages
    std::string input;   // hash of everything the bytes depend on
    std::function<std::string()> make;
    bool onContactSheet = true;  // pictures only
};

}  // namespace assetgen
